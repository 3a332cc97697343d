/*
 * Keeps one factory for each registrable diagnostics page in a function-local static, so
 * registration works whatever order the install code runs in. When the frame has set an installer,
 * it is called for a page registered afterwards.
 */
#include "gui/positioner/diag_page.h"

#include "gui/positioner/diag_page_registry.h"

namespace kalto {

namespace {
struct Registry {
    DiagPageFactory voltages;
    DiagPageFactory sensors;
    std::function<void(DiagPageKind)> installer;
};

Registry& registry() {
    static Registry r;
    return r;
}

// Only the two pages have slots. Positioner, System and any other kind yield null, so registering
// them does nothing and asking for their factory returns an empty one.
DiagPageFactory* slotOf(DiagPageKind kind) {
    switch (kind) {
    case DiagPageKind::ChannelVoltages: return &registry().voltages;
    case DiagPageKind::SensorCalibration: return &registry().sensors;
    default: return nullptr;
    }
}
} // namespace

void registerDiagPage(DiagPageKind kind, DiagPageFactory factory) {
    DiagPageFactory* slot = slotOf(kind);
    if (!slot) return;
    *slot = std::move(factory);
    if (registry().installer) registry().installer(kind);
}

DiagPageFactory diagPageFactory(DiagPageKind kind) {
    const DiagPageFactory* slot = slotOf(kind);
    return slot ? *slot : DiagPageFactory{};
}

void setDiagPageInstaller(std::function<void(DiagPageKind)> installer) { registry().installer = std::move(installer); }

} // namespace kalto
