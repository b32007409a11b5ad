# Drives the program for scripts/orca-tour.sh as a screen-reader user would: keys only,
# plus moving the focus to a named control (as Orca's own commands can). Each step is
# printed with the time, so it sorts among the lines of Orca's log.
import ctypes
import datetime
import re
import subprocess
import sys
import time

import pyatspi

KEYS = {'Tab': 0xff09, 'space': 0x20, 'Down': 0xff54, 'Up': 0xff52, 'Home': 0xff50,
        'Right': 0xff53, 'F2': 0xffbf, 'F4': 0xffc1, 'F7': 0xffc4, 'BackSpace': 0xff08, 'Return': 0xff0d}


def step(text):
    now = datetime.datetime.now().strftime('%H:%M:%S.%f')
    print('%s - TOUR: %s' % (now, text), flush=True)


def key(name, wait=0.8):
    code = KEYS[name] if name in KEYS else ord(name)
    pyatspi.Registry.generateKeyboardEvent(code, None, pyatspi.KEY_SYM)
    time.sleep(wait)


def typed(text):
    for c in text:
        key(c, 0.2)


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(40):
        for app in desktop:
            if app is not None and app.name.lower() in ('tsumugi', 'tsumugi-gui'):
                return app
        time.sleep(0.5)
    sys.exit('the program did not show up on the accessibility bus: %s' % [a.name for a in desktop if a is not None])


def find(root, name, roles=None):
    def match(o):
        return o.name == name and (roles is None or o.getRole() in roles)
    found = pyatspi.findDescendant(root, match)
    if not found:
        sys.exit('no control named %s' % name)
    return found


def focus(root, name, roles=None):
    step('focus %s' % name)
    find(root, name, roles).queryComponent().grabFocus()
    time.sleep(1.0)


def activate(title):
    # No window manager runs on the private display: give the window the keyboard as
    # one would.
    tree = subprocess.run(['xwininfo', '-root', '-tree'], capture_output=True, text=True).stdout
    windows = []
    for line in tree.splitlines():
        found = re.match(r'\s*(0x[0-9a-f]+) "([^"]*)".*?\s(\d+)x(\d+)\+', line)
        if found and title in found.group(2):
            windows.append((int(found.group(3)) * int(found.group(4)), int(found.group(1), 16)))
    if windows:
        x11 = ctypes.CDLL('libX11.so.6')
        x11.XOpenDisplay.restype = ctypes.c_void_p
        display = ctypes.c_void_p(x11.XOpenDisplay(None))
        window = ctypes.c_ulong(max(windows)[1])
        x11.XRaiseWindow(display, window)
        x11.XSetInputFocus(display, window, 2, 0)
        x11.XCloseDisplay(display)
        time.sleep(0.3)
        return
    sys.exit('no window titled %s' % title)


app = program()
time.sleep(1)
activate('Tsumugi')
text = [pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PARAGRAPH, pyatspi.ROLE_SPIN_BUTTON]

# Twelve numbers ticked from number 1 by Space and Down: 924 patterns without reduction.
step('tick 1 to 12')
for n in range(12):
    key('space', 0.6)
    key('Down', 0.6)
time.sleep(1)
step('F2 パターン作成')
key('F2', 2)
# The exclusion rules' dialog: none, OK.
step('Return')
key('Return', 0)
# Without a window manager nothing gives the main window the keyboard back (nor Orca an
# active window to hear): at once, before the job ends.
activate('Tsumugi')
time.sleep(3)
focus(app, '通り（削減前）', text)
# The pane, one ticket a line.
focus(app, 'パターン', text)
for _ in range(3):
    step('Down')
    key('Down', 1.2)
step('Up')
key('Up', 1.2)
# 抽出 of 100 tickets from its count field.
focus(app, '抽出する口数', text)
key('BackSpace', 0.2)
key('BackSpace', 0.2)
typed('100')
step('F4 抽出')
key('F4', 4)
# 結果判定 of draw 1, whose numbers and prizes the shipped record holds.
focus(app, '開催回', text)
typed('1')
step('F7 結果判定')
key('F7', 6)
# A field an up-down steps: a spin button with its value, Up raising it.
step('focus 削減レベル')
pyatspi.findDescendant(app, lambda o: o.name.startswith('削減レベル') and o.getRole() in
                       text).queryComponent().grabFocus()
time.sleep(1.0)
step('Up')
key('Up', 1.2)
# 収支 from its menu: the year box and the chart tabs by their names.
step('menu 収支')
pyatspi.findDescendant(app, lambda o: o.getRole() == pyatspi.ROLE_MENU_ITEM and
                       o.name.startswith('収支(')).queryAction().doAction(0)
time.sleep(2)
activate('収支')
time.sleep(1)
ledger = [w for w in app if w is not None and w.name.startswith('収支')][0]
for role in (pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_PAGE_TAB_LIST):
    found = pyatspi.findDescendant(ledger, lambda o: o.getRole() == role and
                                   o.getState().contains(pyatspi.STATE_SHOWING))
    step('focus %s (%s)' % (found.name, found.getRoleName()))
    found.queryComponent().grabFocus()
    time.sleep(1.5)
# The next chart's tab.
step('Right')
key('Right', 1.5)
step('end')
