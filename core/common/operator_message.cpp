#include "common/operator_message.h"

namespace kalto {

// For example, "Disk full|Free space now|Warning" gives both lines and the title "Warning"; any
// further '|' stays inside the title.
OperatorMessage splitOperatorMessage(std::string_view text) {
    OperatorMessage m;
    const size_t a = text.find('|');
    if (a == std::string_view::npos) {
        m.line1 = text;
        return m;
    }
    m.line1 = text.substr(0, a);
    const size_t b = text.find('|', a + 1);
    if (b == std::string_view::npos) {
        m.line2 = text.substr(a + 1);
        return m;
    }
    m.line2 = text.substr(a + 1, b - a - 1);
    m.title = text.substr(b + 1);
    return m;
}

} // namespace kalto
