/*
 * Holds two fixed tables that pair command ids and form-button ids with their keys, and looks keys
 * up by id with a linear scan. tipWithShortcut appends a key's native text to a tooltip.
 * giveShortcut binds a key to a button through a QShortcut that the button owns, and names the key
 * in the button's tooltip.
 */
#include "ui/app/shortcuts.h"

#include "ui/kit/ids.h"

#include <QAbstractButton>
#include <QShortcut>
#include <array>

namespace tsumugi::ui {

namespace {

constexpr std::array<Shortcut, 6> kCommandShortcuts = {{
    {ids::cmd::MarkSheetPrint, Qt::CTRL | Qt::Key_P},
    {ids::cmd::MarkSheetPreview, Qt::CTRL | Qt::SHIFT | Qt::Key_P},
    {ids::cmd::PrintPatternList, Qt::CTRL | Qt::SHIFT | Qt::Key_B},
    {ids::cmd::PrintResult, Qt::CTRL | Qt::SHIFT | Qt::Key_R},
    {ids::cmd::Database, QKeyCombination(Qt::Key_F9)},
    {ids::cmd::Analysis, QKeyCombination(Qt::Key_F12)},
}};

constexpr std::array<Shortcut, 5> kFormButtonShortcuts = {{
    {ids::form::Create, QKeyCombination(Qt::Key_F2)},
    {ids::form::Extract, QKeyCombination(Qt::Key_F4)},
    {ids::form::Judge, QKeyCombination(Qt::Key_F7)},
    {ids::form::Reset, QKeyCombination(Qt::Key_F8)},
    {ids::form::ResultReset, Qt::SHIFT | Qt::Key_F8},
}};

// Returns the first match, or an empty sequence when the id has none; callers skip empty
// sequences.
QKeySequence find(std::span<const Shortcut> table, int id) {
    for (const Shortcut& s : table)
        if (s.id == id)
            return QKeySequence(s.key);
    return {};
}

} // namespace

std::span<const Shortcut> commandShortcuts() {
    return kCommandShortcuts;
}

std::span<const Shortcut> formButtonShortcuts() {
    return kFormButtonShortcuts;
}

QKeySequence commandShortcut(int command) {
    return find(kCommandShortcuts, command);
}

QKeySequence formButtonShortcut(int id) {
    return find(kFormButtonShortcuts, id);
}

QString tipWithShortcut(const QString& tip, const QKeySequence& key) {
    if (key.isEmpty())
        return tip;
    // For example, tip "Extract" with F4 gives "Extract (F4)", the key written as the platform
    // shows it.
    return QStringLiteral("%1 (%2)").arg(tip, key.toString(QKeySequence::NativeText));
}

void giveShortcut(QAbstractButton* button, const QKeySequence& key) {
    if (key.isEmpty())
        return;
    // Parented to the button, the shortcut is deleted along with it.
    auto* shortcut = new QShortcut(key, button);
    // The key fires whenever the button's window is active, whichever widget in it has the focus.
    shortcut->setContext(Qt::WindowShortcut);
    // click() does nothing while the button is disabled (a job is running).
    QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
    button->setToolTip(tipWithShortcut(button->text(), key));
}

} // namespace tsumugi::ui
