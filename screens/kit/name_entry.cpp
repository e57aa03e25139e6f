// Name boxes that refuse control characters and line breaks of every kind.
#include "screens/kit/name_entry.h"

#include "core/paths.h"

#include <QLineEdit>
#include <QValidator>

namespace {

class no_control_characters : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return has_control_character(input) ? Invalid : Acceptable;
    }
};

} // namespace

void refuse_control_characters(QLineEdit* box) { box->setValidator(new no_control_characters(box)); }
