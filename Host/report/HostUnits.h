// Host/report/HostUnits.h
#pragma once
#include "Host/core/HostExport.h"

// The host's start and end. Start registers every class templates and archives create by name (data
// sets, pipelines, draw commands, reports, bands, groups, the host's components) and the host's scripting
// descriptions; end takes them back in reverse. A program calls ppHostStartUnits before it reads a
// template or prints, and ppHostEndUnits when it is done. They keep count: only the first start and the
// matching last end do anything, so libraries and tests may each start the host for themselves.
VANDREL_HOST_EXPORT void ppHostStartUnits();
VANDREL_HOST_EXPORT void ppHostEndUnits();
// Whether the host is started.
VANDREL_HOST_EXPORT bool ppHostStarted();

// The report layer's classes, registered and unregistered by the host's start and end.
VANDREL_HOST_EXPORT void ppRegisterReportClasses();
VANDREL_HOST_EXPORT void ppUnRegisterReportClasses();
