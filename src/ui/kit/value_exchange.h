#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;

namespace tsumugi::ui {

// Reading a window's controls into its members, field by field, in the window's order.
// The first field that fails shows the standard range message, takes the focus and ends
// the reading: the fields after it keep their previous values.
class CValueReader {
public:
    explicit CValueReader(QWidget* owner) : m_owner(owner) {}

    // An integer field. A text that is not a number is refused and not taken; a number
    // outside lo..hi is taken and then refused.
    void integer(QLineEdit* edit, int& value);
    void integer(QLineEdit* edit, int& value, int lo, int hi);
    void text(QLineEdit* edit, QString& value);

    bool ok() const { return !m_failed; }

private:
    void fail(QLineEdit* edit, const QString& message);

    QWidget* m_owner;
    bool m_failed = false;
};

// Shows text in an edit without the edit reporting a change, and leaves an edit that
// already shows it alone (its cursor and selection stay).
void setEditText(QLineEdit* edit, const QString& text);

// The integer a field's text stands for, with the standard dialog rules: optional
// blanks and sign, then digits, nothing else. false for anything else or beyond 32 bits.
bool parseIntegerField(const QString& text, int& value);

// An up-down control beside an edit, stepping the number in the edit within its range.
class CUpDown : public QWidget {
    Q_OBJECT
public:
    CUpDown(QLineEdit* buddy, QWidget* parent);
    // The up-down stepping edit, if it has one: such an edit is a spin button to assistive
    // technology.
    static CUpDown* of(const QLineEdit* edit);
    void setRange(int lo, int hi);
    int minimum() const { return m_lo; }
    int maximum() const { return m_hi; }
    // One step up (+1) or down (-1), as a click on an arrow does.
    void step(int delta);

signals:
    void stepped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLineEdit* m_buddy;
    int m_lo = 0;
    int m_hi = 100;
};

} // namespace tsumugi::ui
