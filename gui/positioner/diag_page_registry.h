#pragma once
#include <functional>

#include "gui/positioner/diag_page.h"

namespace kalto {

// The frame's side of the page registration: the factory registered for a page (empty
// when none), and who builds a page registered while the window already exists.
DiagPageFactory diagPageFactory(DiagPageKind kind);
void setDiagPageInstaller(std::function<void(DiagPageKind)> installer);

} // namespace kalto
