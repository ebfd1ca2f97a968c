// Only for the end-to-end suite tests/shells/gnome, in a shell of its own:
// turns on the shell's unsafe mode, so that its Eval and Screenshot calls
// answer, and puts what the suite asks of the shell under global.morvaneTests.
// Every answer is one line of text: words split by spaces, entries by ';'.
/* exported init */
const { Clutter, Gio, GLib, Meta, Shell } = imports.gi;
const Main = imports.ui.main;
const AltTab = imports.ui.altTab;
const PopupMenu = imports.ui.popupMenu;
const Workspace = imports.ui.workspace;

function windowsOf(pid) {
  return global.get_window_actors().map(a => a.meta_window).filter(w => w.get_pid() === pid);
}

function rect(r) {
  return `${r.x},${r.y},${r.width},${r.height}`;
}

function flags(w) {
  const named = {
    skip_taskbar: w.skip_taskbar,
    above: w.is_above(),
    below: w.get_layer() === Meta.StackLayer.BOTTOM,
    desktop: w.get_layer() === Meta.StackLayer.DESKTOP,
    minimized: w.minimized,
    shown: w.get_compositor_private()?.visible ?? false,
    decorated: w.decorated,
    focused: w.has_focus(),
  };
  return Object.keys(named).filter(k => named[k]).join(',') || '-';
}

// The process behind a name on the session bus.
function busPid(name) {
  try {
    const reply = Gio.DBus.session.call_sync('org.freedesktop.DBus', '/org/freedesktop/DBus',
      'org.freedesktop.DBus', 'GetConnectionUnixProcessID', new GLib.Variant('(s)', [name]),
      null, Gio.DBusCallFlags.NONE, -1, null);
    return reply.deepUnpack()[0];
  } catch (e) {
    return 0;
  }
}

// The top bar's tray items of the AppIndicator extension: the
// StatusNotifierItems and the XEmbed icons it has taken in, once they are
// drawn where they are (an item is laid out a moment after it comes).
function trayItems() {
  return Object.entries(Main.panel.statusArea)
    .filter(([key, item]) => key.startsWith('appindicator-') && item?.visible && item.mapped &&
      item.get_transformed_position().every(Number.isFinite))
    .map(([key, item]) => {
      const xembed = item.constructor.name.endsWith('TrayIcon');
      const pid = xembed ? item.icon?.pid ?? 0 : busPid(item._indicator?.busName ?? '');
      return { key, item, pid, kind: xembed ? 'xembed' : 'sni' };
    });
}

function trayItemOf(pid) {
  return trayItems().find(t => t.pid === pid);
}

function box(actor) {
  const [x, y] = actor.get_transformed_position();
  const [w, h] = actor.get_transformed_size();
  return `${Math.round(x)},${Math.round(y)},${Math.round(w)},${Math.round(h)}`;
}

function ornament(item) {
  switch (item._ornament) {
  case PopupMenu.Ornament.CHECK: return 'check';
  case PopupMenu.Ornament.DOT: return 'dot';
  default: return 'none';
  }
}

// The items of a menu as the shell draws them, submenus' items after their
// parent with '>' before their labels: LABEL ORNAMENT SENSITIVE X,Y,W,H.
function menuLines(menu, prefix) {
  const lines = [];
  for (const item of menu._getMenuItems()) {
    if (item instanceof PopupMenu.PopupSeparatorMenuItem || !item.visible)
      continue;
    const label = item.label?.text ?? '?';
    lines.push(`${prefix}${label} ${ornament(item)} ${item.reactive ? 1 : 0} ${box(item)}`);
    if (item.menu)
      lines.push(...menuLines(item.menu, `${prefix}${label}>`));
  }
  return lines;
}

class Extension {
  enable() {
    global.context.unsafe_mode = true;
    let pointer = null;
    const device = () => {
      pointer ??= Clutter.get_default_backend().get_default_seat()
        .create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
      return pointer;
    };
    global.morvaneTests = {
      // Each window of a process: its frame X,Y,W,H and its states.
      windows: pid => windowsOf(pid).map(w => `${rect(w.get_frame_rect())} ${flags(w)}`).join(';'),
      // Where the window of a process would be listed: Alt+Tab, the
      // overview's window picker, the dash's running applications.
      taskEntries: pid => {
        const windows = windowsOf(pid);
        const altTab = AltTab.getWindows(null).filter(w => w.get_pid() === pid).length;
        const overview = windows.filter(w => Workspace.Workspace.prototype._isOverviewWindow(w)).length;
        const dash = Shell.AppSystem.get_default().get_running()
          .filter(app => app.get_windows().some(w => w.get_pid() === pid)).length;
        return `alt-tab=${altTab} overview=${overview} dash=${dash}`;
      },
      // The processes of the windows shown, bottom first.
      stacking: () => global.display.sort_windows_by_stacking(
        global.get_window_actors().map(a => a.meta_window)
          .filter(w => w.get_compositor_private()?.visible))
        .map(w => w.get_pid()).join(' '),
      trayItems: () => trayItems().map(t => `${t.kind} ${t.pid} ${box(t.item)}`).join(';'),
      menuOpen: pid => trayItemOf(pid)?.item.menu?.isOpen ? 'yes' : 'no',
      // A click on the item that waits out the double-click time before it
      // opens the menu.
      clickWaiting: pid => trayItemOf(pid)?.item._waitDoubleClickId ? 'yes' : 'no',
      menu: pid => {
        const t = trayItemOf(pid);
        return t?.item.menu ? menuLines(t.item.menu, '').join(';') : '';
      },
      // What a double click on a StatusNotifierItem does: the item's
      // Activate, called by the AppIndicator extension.
      activate: pid => {
        const indicator = trayItemOf(pid)?.item._indicator;
        if (!indicator)
          throw new Error(`no StatusNotifierItem of ${pid} in the top bar`);
        indicator.open(0, 0, global.get_current_time());
        return '';
      },
      closeMenus: () => {
        Main.panel.menuManager.activeMenu?.close(false);
        return '';
      },
      // The compositor's own pointer, as a person's mouse.
      move: (x, y) => {
        device().notify_absolute_motion(GLib.get_monotonic_time(), x, y);
        return '';
      },
      button: (button, down) => {
        device().notify_button(GLib.get_monotonic_time(), button,
          down ? Clutter.ButtonState.PRESSED : Clutter.ButtonState.RELEASED);
        return '';
      },
      // The wheel of the compositor's pointer, a notch down (or up).
      scroll: down => {
        device().notify_discrete_scroll(GLib.get_monotonic_time(),
          down ? Clutter.ScrollDirection.DOWN : Clutter.ScrollDirection.UP, Clutter.ScrollSource.WHEEL);
        return '';
      },
      // Where the open submenu of the item labelled LABEL shows its items:
      // what scrolls of a long one is out of that box.
      submenuBox: (pid, label) => {
        const menu = trayItemOf(pid)?.item.menu;
        const item = menu?._getMenuItems().find(i => i.menu && i.label?.text === label);
        return item ? box(item.menu.actor) : '';
      },
      pointerAt: () => {
        const [x, y] = global.get_pointer();
        return `${x},${y}`;
      },
    };
  }

  disable() {
    delete global.morvaneTests;
    global.context.unsafe_mode = false;
  }
}

function init() {
  return new Extension();
}
