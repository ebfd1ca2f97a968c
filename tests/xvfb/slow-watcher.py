#!/usr/bin/python3
"""A tray's watcher of StatusNotifierItems that takes its time, as one in a
desktop's shell does while the shell is busy (at log-in, under load).

    slow-watcher.py DELAY_MS LOG [NAME]

It takes the watcher's name on the session bus, says a tray (host) is
registered, and answers each RegisterStatusNotifierItem only DELAY_MS
milliseconds after it came. Each registration is written to LOG as a line
"registered NAME" when it comes, and "answered NAME" once the answer has
gone out; an item whose name leaves the bus is dropped, and told as the
watcher tells it. With NAME it takes that name too, as KDE's service daemon
(org.kde.kded5, org.kde.kded6) does for the watcher it keeps.
"""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

WATCHER = "org.kde.StatusNotifierWatcher"
PATH = "/StatusNotifierWatcher"


class Watcher(dbus.service.Object):
    def __init__(self, bus, delay_ms, log):
        super().__init__(bus, PATH)
        self.bus = bus
        self.delay_ms = delay_ms
        self.log = log
        self.items = []
        bus.add_signal_receiver(self.owner_changed, "NameOwnerChanged",
                                "org.freedesktop.DBus")

    def write(self, line):
        with open(self.log, "a", encoding="utf-8") as out:
            out.write(line + "\n")

    @dbus.service.method(WATCHER, in_signature="s", out_signature="",
                         sender_keyword="sender", async_callbacks=("answer", "fail"))
    def RegisterStatusNotifierItem(self, service, sender, answer, fail):
        del fail
        name = service if not service.startswith("/") else sender
        self.write(f"registered {name}")
        if name not in self.items:
            self.items.append(name)

        def later():
            answer()
            self.StatusNotifierItemRegistered(name)
            self.bus.flush()
            self.write(f"answered {name}")
            return False

        GLib.timeout_add(self.delay_ms, later)

    @dbus.service.method(WATCHER, in_signature="s", out_signature="")
    def RegisterStatusNotifierHost(self, service):
        del service

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, name):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemUnregistered(self, name):
        pass

    def owner_changed(self, name, old, new):
        del old
        if new == "" and name in self.items:
            self.items.remove(name)
            self.StatusNotifierItemUnregistered(name)

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, prop):
        return self.GetAll(interface)[prop]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        del interface
        return {
            "IsStatusNotifierHostRegistered": dbus.Boolean(True),
            "ProtocolVersion": dbus.Int32(0),
            "RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s"),
        }


def main():
    delay_ms, log = int(sys.argv[1]), sys.argv[2]
    also = sys.argv[3:4]
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    watcher = Watcher(bus, delay_ms, log)
    # The name is kept while its object lives.
    watcher.name = dbus.service.BusName(WATCHER, bus, do_not_queue=True)
    watcher.names = [dbus.service.BusName(name, bus, do_not_queue=True) for name in also]
    watcher.write("up")
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
