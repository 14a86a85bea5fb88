// One-line text for edit fields.

#include "OneLine.h"

#include <QLineEdit>
#include <QValidator>

namespace toolkit {
namespace {

bool leftOut(QChar c)
{
    const auto category = c.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}

// QLineEdit runs its validator on every change, setText included, and takes
// the text the validator returns.
class OneLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override
    {
        QString kept;
        kept.reserve(input.size());
        int keptBefore = 0;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            if (c != QLatin1Char('\t') && leftOut(c))
                continue;
            kept += c == QLatin1Char('\t') ? QLatin1Char(' ') : c;
            if (i < position)
                ++keptBefore;
        }
        input = kept;
        position = keptBefore;
        return Acceptable;
    }
};

} // namespace

void KeepOnOneLine(QLineEdit* field)
{
    field->setValidator(new OneLineValidator(field));
}

} // namespace toolkit
