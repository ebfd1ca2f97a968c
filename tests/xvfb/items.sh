# The clock's StatusNotifierItem and its DBusMenu as a tray reads them over
# the session bus: the suites of trays that show such items (Xfce's panel,
# GNOME Shell, KDE Plasma) source this. The clock's process is CLOCK_PID.

bus() { dbus-send --session --print-reply "$@"; }
bus_has() { bus --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q 'boolean true'; }

WATCHER=org.kde.StatusNotifierWatcher
watcher_property() {
  bus --dest=$WATCHER /StatusNotifierWatcher org.freedesktop.DBus.Properties.Get \
    string:$WATCHER "string:$1"
}
host_registered() { watcher_property IsStatusNotifierHostRegistered | grep -q 'boolean true'; }
registered_items() { watcher_property RegisteredStatusNotifierItems | awk -F'"' '/string "/ { print $2 }'; }

# The clock's item as the watcher lists it: "NAME PATH". Watchers write an
# item as NAME/PATH, NAME@PATH (GNOME's) or NAME alone, for the item at its
# usual path.
clock_item() {
  local item name path
  for item in $(registered_items); do
    name=${item%%[@/]*}
    [ "$(bus --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetConnectionUnixProcessID \
      "string:$name" 2>/dev/null | awk '/uint32/ { print $2 }')" = "$CLOCK_PID" ] || continue
    path=${item#"$name"}
    path=${path#@}
    echo "$name ${path:-/StatusNotifierItem}"
    return 0
  done
  return 1
}

# item_property NAME: a property of the clock's item (ITEM at ITEM_PATH).
item_property() {
  bus --dest="$ITEM" "$ITEM_PATH" org.freedesktop.DBus.Properties.Get \
    string:org.kde.StatusNotifierItem "string:$1"
}

# Waits for the clock's item: ITEM and ITEM_PATH are where it is, MENU where
# its menu is.
ITEM= ITEM_PATH= MENU=
wait_for_item() {
  waitfor 10 clock_item || { echo "the clock's item is not registered"; return 1; }
  read -r ITEM ITEM_PATH < <(clock_item)
  MENU=$(item_property Menu | awk -F'"' '/object path/ { print $2 }')
  [ -n "$MENU" ] && [ "$MENU" != /NO_DBUSMENU ] || { echo "the item has no menu: '$MENU'"; return 1; }
}

# The menu as a tray keeps it from what it was told, without asking it to
# make itself ready first; one item a line: ID LABEL [TOGGLE STATE],
# "checkmark 1" for a check mark, "checkmark 0" for a check item without.
layout_items() {
  bus --dest="$1" "$2" com.canonical.dbusmenu.GetLayout int32:0 int32:-1 array:string: |
    awk '/^ *int32 [0-9]+$/ { if (label != "") print id, label, type, state; id = $2; label = ""; type = ""; state = "" }
         /string "label"/ { getline; sub(/^ *variant *string "/, ""); sub(/"$/, ""); label = $0 }
         /string "toggle-type"/ { getline; sub(/^ *variant *string "/, ""); sub(/"$/, ""); type = $0 }
         /string "toggle-state"/ { getline; state = $NF }
         END { if (label != "") print id, label, type, state }'
}

# The menu as a tray shows it: asked to make itself ready, then read.
menu_items() {
  bus --dest="$1" "$2" com.canonical.dbusmenu.AboutToShow int32:0 >/dev/null || return 1
  layout_items "$1" "$2"
}

# Chooses an item by its label, as a click in a tray's menu does.
click_item() {
  local id
  id=$(menu_items "$1" "$2" | awk -v label="$3" '$2 == label { print $1 }')
  [ -n "$id" ] || { echo "no item $3 in the menu"; return 1; }
  bus --dest="$1" "$2" com.canonical.dbusmenu.Event "int32:$id" string:clicked variant:int32:0 \
    uint32:0 >/dev/null
}
