// tests/support/ErrorOf.h — the message an action raises, for tests that check error texts.
#pragma once
#include "Host/core/Exception.h"

#include <QString>

#include <functional>

namespace testing_support {

// The message of the Exception the action raises; empty when it raises none.
inline QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Exception &error) {
        return error.Message();
    }
    return QString();
}

} // namespace testing_support
