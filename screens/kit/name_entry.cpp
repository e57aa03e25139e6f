// Name boxes that refuse control characters.
#include "screens/kit/name_entry.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

void refuse_control_characters(QLineEdit* box) {
    static const QRegularExpression printable(QStringLiteral("[^\\x{0}-\\x{1f}\\x{7f}-\\x{9f}]*"));
    box->setValidator(new QRegularExpressionValidator(printable, box));
}
