#pragma once

#include <QString>

namespace kyt::packageimport {

// The importer's only way to talk to the user: it has no window of its own. Tests put their own answers in.
class ImportPrompts {
public:
    enum class Icon { Information, Exclamation, Critical };

    virtual ~ImportPrompts() = default;
    virtual void Tell(const QString& text, Icon icon) = 0;
    // A message that shortens a long list: the whole list (details) is a click away where the prompts can show it.
    virtual void TellShortened(const QString& text, const QString& details, Icon icon) {
        (void)details;
        Tell(text, icon);
    }
    // True only for Yes.
    virtual bool Ask(const QString& question) = 0;
    // A password typed out of sight; false when the user cancelled.
    virtual bool AskPassword(const QString& request, QString* password) = 0;
};

// The program's prompt service, which shows the Qt dialogs.
class MessageBoxPrompts : public ImportPrompts {
public:
    void Tell(const QString& text, Icon icon) override;
    void TellShortened(const QString& text, const QString& details, Icon icon) override;
    bool Ask(const QString& question) override;
    bool AskPassword(const QString& request, QString* password) override;
};

}  // namespace kyt::packageimport
