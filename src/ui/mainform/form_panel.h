#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tsumugi::ui {

class CUpDown;

// One panel of the main form: a see-through widget over its part of the form, whose
// controls are placed by the form's own coordinates (the form paints the panels beneath).
class CFormPanel : public QWidget {
    Q_OBJECT
public:
    // area: the panel's part of the form, in the form's coordinates.
    CFormPanel(const QRect& area, QWidget* form);

protected:
    // Each takes a rectangle in the form's coordinates and names the control "ctl" + id.
    QLineEdit* addEdit(int id, const QRect& rect, bool digitsOnly, bool readOnly = false);
    CUpDown* addSpin(int id, QLineEdit* buddy, const QRect& rect, int lo, int hi);
    QLabel* addLabel(const QString& text, const QRect& rect, int id = 0);
    QPushButton* addButton(int id, const QString& text, const QRect& rect);
    // A control made elsewhere, put in its place.
    void place(QWidget* control, int id, const QRect& rect);
    QRect local(const QRect& formRect) const { return formRect.translated(-m_origin); }

private:
    QPoint m_origin;
};

} // namespace tsumugi::ui
