#pragma once
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>

#include "netadmin/octet_fields.h"

class QLineEdit;

namespace kalto {

// Four decimal octet fields of an IPv4 value. Three digits or Enter move the focus on,
// from the last field to the first field of the next row.
class OctetRow : public QWidget {
    Q_OBJECT
public:
    explicit OctetRow(const QString& name, QWidget* parent = nullptr);

    void setNext(OctetRow* next) { next_ = next; }
    void setValue(uint32_t word);
    void setTexts(const OctetTexts& texts);
    OctetTexts texts() const;
    // Nothing when a field does not parse.
    std::optional<uint32_t> value() const;
    QLineEdit* field(int i) const { return fields_[static_cast<size_t>(i)]; }

signals:
    void firstFieldClicked();
    // A field lost the focus.
    void fieldLeft();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveOn(size_t from);

    std::array<QLineEdit*, 4> fields_{};
    OctetRow* next_ = nullptr;
};

} // namespace kalto
