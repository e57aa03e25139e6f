// Name boxes that refuse control characters and line breaks of every kind.
#include "screens/kit/name_entry.h"

#include "core/paths.h"

#include <QLineEdit>
#include <QValidator>
#include <QVariant>

namespace {

// The text the box refused, kept on the box until its text changes.
const char* const REFUSED_ENTRY = "twk_refused_entry";

class no_control_characters : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        if (!has_control_character(input))
            return Acceptable;
        if (QObject* box = parent())
            box->setProperty(REFUSED_ENTRY, input);
        return Invalid;
    }
};

} // namespace

void refuse_control_characters(QLineEdit* box) {
    box->setValidator(new no_control_characters(box));
    QObject::connect(box, &QLineEdit::textChanged, box, [box] { box->setProperty(REFUSED_ENTRY, QVariant()); });
}

QString take_refused_entry(QLineEdit* box) {
    const QString refused = box->property(REFUSED_ENTRY).toString();
    box->setProperty(REFUSED_ENTRY, QVariant());
    return refused;
}
