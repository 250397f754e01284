#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

// Asks a yes-or-no question about one window without holding up the others:
// the window is disabled until the answer comes, everything else goes on.
// Escape and the close box answer no. Returns the box.
QMessageBox* askQuestion(QWidget* window, const QString& title, const QString& text,
                         std::function<void(bool yes)> answered);

// The same with buttons of the caller's own, the first the default; chosen
// gets the index of the button pressed. Escape and the close box choose the
// last one, which must be the one that changes nothing.
QMessageBox* askChoice(QWidget* window, const QString& title, const QString& text,
                       const QStringList& buttons, std::function<void(int chosen)> chosen);
