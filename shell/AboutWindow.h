// FormBrontel, the About window: the program's title, icon and logo, a credit line, a web and an
// e-mail address and a short notice on a black, borderless window. Shown modally as a splash at
// start-up and from the launcher's info picture. A click anywhere but on the two addresses, or any
// key, closes it; the addresses open the browser and the mail program and leave it open.
#pragma once

#include <QDialog>

#include "Services.h"

namespace tesmira {

class IndexedLabel;
class Shape;

class FormBrontel : public QDialog {
    Q_OBJECT

public:
    // `launcher` lends its caption and icon; when it is visible, the window is its dialog and
    // centres on it.
    FormBrontel(Services& services, QWidget& launcher);

    IndexedLabel& imgIcono() const { return *imgIcono_; }
    IndexedLabel& lblTitulo() const { return *lblTitulo_; }
    IndexedLabel& lblCreadoPor() const { return *lblCreadoPor_; }
    IndexedLabel& imgLogo() const { return *imgLogo_; }
    IndexedLabel& lblMail() const { return *lblMail_; }
    IndexedLabel& lblTexEmail() const { return *lblTexEmail_; }
    IndexedLabel& lblURL() const { return *lblURL_; }
    IndexedLabel& lblTexWeb() const { return *lblTexWeb_; }
    IndexedLabel& lblTexto() const { return *lblTexto_; }
    IndexedLabel& lblClick() const { return *lblClick_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    IndexedLabel* AddLabel(int left, int top, int width, int height, const QString& text,
                           const QColor& colour);
    void Form_Activate();
    void lblURL_Click();
    void lblMail_Click();
    void SetUnderlines(bool url, bool mail);

    Services& services_;
    QWidget& launcher_;
    Shape* shpMarco_;
    IndexedLabel* imgIcono_;
    IndexedLabel* lblTitulo_;
    IndexedLabel* lblCreadoPor_;
    IndexedLabel* imgLogo_;
    IndexedLabel* lblMail_;
    IndexedLabel* lblTexEmail_;
    IndexedLabel* lblURL_;
    IndexedLabel* lblTexWeb_;
    IndexedLabel* lblTexto_;
    IndexedLabel* lblClick_;
    bool drawn_ = false;
};

}  // namespace tesmira
