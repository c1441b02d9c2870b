#include "Dialogs.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

namespace tesmira {
namespace {

QMessageBox::Icon ToQt(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Question:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// A message box sizes itself to its text and leaves the title only a little room, so a short
// message under a title such as "Dominó" had its title cut down to "D…" by the frame's own icon
// and buttons. This one is at least as wide as its whole title needs.
class MessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);  // sizes the box and centres it on its parent
        const int room = std::min(TitleRoom(windowTitle()), screen()->availableGeometry().width());
        if (width() >= room) return;
        setFixedWidth(room);
        if (!event->spontaneous()) adjustPosition(parentWidget());  // centred at its new width
    }
};

}  // namespace

int TitleRoom(const QString& title) {
    // The title is written in the desktop's title font, often bold; beside it the frame puts
    // the window's icon and up to three buttons, each about as wide as the title bar is high,
    // and some desktops centre the title, so the room is kept on both sides.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int control = 2 * metrics.height();
    return metrics.horizontalAdvance(title) + 2 * (2 * control + metrics.averageCharWidth());
}

void MessageBoxDialogs::Tell(QWidget* parent, const QString& text, MessageIcon icon,
                             const QString& title) {
    MessageBox box(ToQt(icon), title, text, QMessageBox::NoButton, parent);
    box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
    box.exec();
}

bool MessageBoxDialogs::Ask(QWidget* parent, const QString& text, const QString& title) {
    MessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton* ok = box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.exec();
    return box.clickedButton() == ok;
}

}  // namespace tesmira
