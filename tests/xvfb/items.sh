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

# The clock has handled what it was sent over the bus so far, and the work
# that queued in turn: its item answers each call from the clock's loop once
# what came before the call is handled. A first call may overtake a message
# another has just sent; a second comes after that message, a third after
# what handling it queued. Fails when the item is gone.
item_caught_up() {
  local i
  for ((i = 0; i < 3; i++)); do item_property Status >/dev/null || return 1; done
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
# make itself ready first; one item a line, fields apart by tabs: ID LABEL
# TOGGLE-TYPE TOGGLE-STATE ENABLED, "-" for a property not given (an item
# is enabled unless it says otherwise). A check mark is "checkmark 1", a
# check item without one "checkmark 0".
layout_items() {
  bus --dest="$1" "$2" com.canonical.dbusmenu.GetLayout int32:0 int32:-1 array:string: |
    awk 'function flush() { if (label != "") printf "%s\t%s\t%s\t%s\t%s\n", id, label, type, state, enabled }
         /^ *int32 -?[0-9]+$/ { flush(); id = $2; label = ""; type = "-"; state = "-"; enabled = 1; next }
         /^ *string "(label|toggle-type|toggle-state|enabled)"$/ {
           key = $2; gsub(/"/, "", key)
           getline; sub(/^ *variant +/, "")
           if ($1 == "string") { sub(/^string "/, ""); sub(/"$/, "") } else { $0 = $2 }
           if (key == "label") label = $0; else if (key == "toggle-type") type = $0
           else if (key == "toggle-state") state = $0; else enabled = ($0 == "true")
         }
         END { flush() }'
}

# The menu as a tray shows it: asked to make itself ready, then read.
menu_items() {
  bus --dest="$1" "$2" com.canonical.dbusmenu.AboutToShow int32:0 >/dev/null || return 1
  layout_items "$1" "$2"
}

# Chooses an item by its label, as a click in a tray's menu does.
click_item() {
  local id
  id=$(menu_items "$1" "$2" | awk -F'\t' -v label="$3" '$2 == label { print $1 }')
  [ -n "$id" ] || { echo "no item $3 in the menu"; return 1; }
  bus --dest="$1" "$2" com.canonical.dbusmenu.Event "int32:$id" string:clicked variant:int32:0 \
    uint32:0 >/dev/null
}
