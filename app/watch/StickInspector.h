#pragma once

#include "repair/DriveInspector.h"

#include <QString>

namespace vt {

// What the watch runs on each new volume: the inspection `vantrel inspect` runs, read-only. One
// inspector lives as long as the watch, so that what an inspection needs loaded once (a signature
// engine, say) is held here and not loaded again for every stick. inspect() runs on a worker
// thread and touches no widgets; it raises a RuntimeError when the volume cannot be read.
class StickInspector {
public:
    virtual ~StickInspector() = default;
    virtual repair::InspectionReport inspect(const QString& folder) const;
};

} // namespace vt
