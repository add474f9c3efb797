// tools/QtNotices.h
//
// Qt's own notices on standard error. Qt tells of things the program copes with itself — no runtime
// folder for a user without a session (root in a container), a platform plugin that cannot raise or
// resize windows — which a user of the program cannot act on. Those are kept off standard error; every
// other message, the program's own warnings included, goes through as before.
#pragma once

class QString;

// Installs the filter for the rest of the process; once is enough, more changes nothing.
void ppQuietQtNotices();

// Whether message is one of the notices the filter keeps back.
bool ppIsQtNotice(const QString &message);
