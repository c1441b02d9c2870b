// Message boxes, behind an interface so that window tests can answer them.
#pragma once

#include <QPixmap>
#include <QString>

class QWidget;

namespace tesmira {

inline const QString kAppTitle = QStringLiteral("Tesmira");

enum class MessageIcon { Information, Exclamation, Question };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message with one OK button.
    virtual void Tell(QWidget* parent, const QString& text, MessageIcon icon,
                      const QString& title = kAppTitle) = 0;
    // A question with OK and Cancel and the question icon; true for OK.
    virtual bool Ask(QWidget* parent, const QString& text, const QString& title = kAppTitle) = 0;
};

// The picture a message box shows for its icon, drawn for this program rather than the style's
// bitmap, which is blurred when enlarged: `logicalSide` pixels square at `devicePixelRatio`.
QPixmap MessageIconPicture(MessageIcon icon, int logicalSide, qreal devicePixelRatio);

// The width a message box needs to show `title` whole in the frame's title bar, in logical
// pixels: an estimate, since the desktop draws the title bar.
int TitleRoom(const QString& title);

// The desktop's message boxes, with the buttons in Spanish, each at least TitleRoom(title) wide.
class MessageBoxDialogs : public Dialogs {
public:
    void Tell(QWidget* parent, const QString& text, MessageIcon icon,
              const QString& title = kAppTitle) override;
    bool Ask(QWidget* parent, const QString& text, const QString& title = kAppTitle) override;
};

}  // namespace tesmira
