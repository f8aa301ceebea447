#pragma once

#include <QValidator>

namespace kyt {

// Keeps out of a text box every character that the data files' code page (Windows-1252) cannot hold, whether
// typed or pasted, so that what the user sees is what is stored.
class CodePageValidator : public QValidator {
    Q_OBJECT
public:
    explicit CodePageValidator(QObject* parent = nullptr);

    State validate(QString& input, int& position) const override;
};

}  // namespace kyt
