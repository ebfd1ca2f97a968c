#!/usr/bin/python3
"""What the Plasma suite asks of KWin as a Wayland client of its own.

    plasma-wayland.py input        pointer and keys from KWin's fake input,
                                   one command a line on stdin (below)
    plasma-wayland.py windows      the windows as Plasma's task manager
                                   sees them, bottom first
    plasma-wayland.py show-desktop on|off
                                   the desktop shown, as the panel's
                                   button asks for it
    plasma-wayland.py screenshot FILE.png [X Y WIDTH HEIGHT]
                                   what KWin puts on the screen

The commands of `input`, each answered with "ok" once KWin has taken it:
    move X Y            the pointer to a point of the screen
    down BUTTON|KEY     BUTTON is left, right or middle; KEY a name of KEYS
    up BUTTON|KEY
    key NAME...         pressed and let go, one after the other
KWin lets any client use these with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1
and KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 in its environment.

The protocols are read from their descriptions in plasma-wayland-protocols;
the few messages of the core protocol that a client needs are below.
"""
import os
import socket
import struct
import sys
import threading
import xml.etree.ElementTree as ElementTree
import zlib

PROTOCOLS = "/usr/share/plasma-wayland-protocols"

# The core protocol's messages that the client uses: (requests, events),
# each a list of (name, argument types) in the order of their opcodes.
CORE = {
    "wl_display": ([("sync", ["new_id"]), ("get_registry", ["new_id"])],
                   [("error", ["object", "uint", "string"]), ("delete_id", ["uint"])]),
    "wl_registry": ([("bind", ["untyped_new_id"])],
                    [("global", ["uint", "string", "uint"]), ("global_remove", ["uint"])]),
    "wl_callback": ([], [("done", ["uint"])]),
}


def load_protocol(file_name):
    """The interfaces of a protocol description, in the form of CORE."""
    interfaces = {}
    for interface in ElementTree.parse(os.path.join(PROTOCOLS, file_name)).getroot():
        if interface.tag != "interface":
            continue
        messages = {"request": [], "event": []}
        for message in interface:
            if message.tag in messages:
                types = [arg.get("type") for arg in message.findall("arg")]
                messages[message.tag].append((message.get("name"), types))
        interfaces[interface.get("name")] = (messages["request"], messages["event"])
    return interfaces


class ProtocolError(Exception):
    pass


class Connection:
    """One client of the compositor: objects by id, requests out, events in."""

    def __init__(self, *protocols):
        self.interfaces = dict(CORE)
        for protocol in protocols:
            self.interfaces.update(load_protocol(protocol))
        path = os.environ["WAYLAND_DISPLAY"]
        if not path.startswith("/"):
            path = os.path.join(os.environ["XDG_RUNTIME_DIR"], path)
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.settimeout(10)
        self.socket.connect(path)
        self.buffer = b""
        self.objects = {1: "wl_display"}
        self.handlers = {}
        self.next_id = 2
        self.globals = {}
        registry = self.new_object("wl_registry", self.on_registry)
        self.request(1, "get_registry", registry)
        self.roundtrip()

    def on_registry(self, event, args):
        if event == "global":
            self.globals[args[1]] = (args[0], args[2])

    def new_object(self, interface, handler=None):
        number = self.next_id
        self.next_id += 1
        self.objects[number] = interface
        if handler:
            self.handlers[number] = handler
        return number

    def bind(self, interface, version, handler=None):
        if interface not in self.globals:
            raise ProtocolError(f"the compositor offers no {interface}")
        name, offered = self.globals[interface]
        version = min(version, offered)
        number = self.new_object(interface, handler)
        self.request(2, "bind", (name, interface, version, number))
        return number

    def request(self, target, name, *args):
        requests = self.interfaces[self.objects[target]][0]
        opcode = next(i for i, (n, _) in enumerate(requests) if n == name)
        body = b"".join(encode(kind, value) for kind, value in zip(requests[opcode][1], args))
        self.socket.sendall(struct.pack("<II", target, (8 + len(body)) << 16 | opcode) + body)

    def roundtrip(self):
        done = []
        callback = self.new_object("wl_callback", lambda event, args: done.append(True))
        self.request(1, "sync", callback)
        while not done:
            self.dispatch()

    def dispatch(self):
        while len(self.buffer) < 8 or len(self.buffer) < struct.unpack_from("<HH", self.buffer, 4)[1]:
            chunk = self.socket.recv(65536)
            if not chunk:
                raise ProtocolError("the compositor closed the connection")
            self.buffer += chunk
        target, opcode, size = struct.unpack_from("<IHH", self.buffer)
        body, self.buffer = self.buffer[8:size], self.buffer[size:]
        interface = self.objects.get(target)
        if interface is None:
            return
        name, types = self.interfaces[interface][1][opcode]
        args = decode(types, body)
        if interface == "wl_display" and name == "error":
            raise ProtocolError(f"error {args[1]} on object {args[0]}: {args[2]}")
        if target in self.handlers:
            self.handlers[target](name, args)


def encode(kind, value):
    if kind in ("int", "fd"):
        return struct.pack("<i", value)
    if kind in ("uint", "object", "new_id"):
        return struct.pack("<I", value)
    if kind == "fixed":
        return struct.pack("<i", round(value * 256))
    if kind == "string":
        data = value.encode() + b"\0"
        return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)
    if kind == "untyped_new_id":
        name, interface, version, number = value
        return (encode("uint", name) + encode("string", interface) + encode("uint", version) +
                encode("uint", number))
    raise ProtocolError(f"cannot send an argument of type {kind}")


def decode(types, body):
    args, at = [], 0
    for kind in types:
        if kind == "fd":
            args.append(None)  # passed beside the message; none of ours has one
            continue
        if kind in ("string", "array"):
            (length,) = struct.unpack_from("<I", body, at)
            data = body[at + 4:at + 4 + length]
            args.append(data.rstrip(b"\0").decode(errors="replace") if kind == "string" else data)
            at += 4 + length + (-length % 4)
        else:
            (value,) = struct.unpack_from("<i" if kind in ("int", "fixed") else "<I", body, at)
            args.append(value / 256 if kind == "fixed" else value)
            at += 4
    return args


# Linux input codes.
BUTTONS = {"left": 0x110, "right": 0x111, "middle": 0x112}
KEYS = {"Escape": 1, "Return": 28, "Up": 103, "Left": 105, "Right": 106, "Down": 108,
        "Tab": 15, "Alt": 56, "Super": 125, "Control": 29, "Shift": 42, "space": 57}


def run_input():
    wayland = Connection("fake-input.xml")
    device = wayland.bind("org_kde_kwin_fake_input", 4)
    wayland.request(device, "authenticate", "morvane tests", "driving the desktop under test")
    for line in sys.stdin:
        words = line.split()
        if words:
            try:
                send_input(wayland, device, words[0], words[1:])
            except (KeyError, IndexError, ValueError) as error:
                print(f"cannot do {line.strip()!r}: {error!r}", flush=True)
                continue
            wayland.roundtrip()
            print("ok", flush=True)


def send_input(wayland, device, command, args):
    if command == "move":
        wayland.request(device, "pointer_motion_absolute", float(args[0]), float(args[1]))
    elif command in ("down", "up") and args[0] in BUTTONS:
        wayland.request(device, "button", BUTTONS[args[0]], 1 if command == "down" else 0)
    elif command in ("down", "up"):
        wayland.request(device, "keyboard_key", KEYS[args[0]], 1 if command == "down" else 0)
    elif command == "key":
        for code in [KEYS[key] for key in args]:  # every name known before any is pressed
            wayland.request(device, "keyboard_key", code, 1)
            wayland.request(device, "keyboard_key", code, 0)
    else:
        raise ValueError("no such command")


# The states of a window that the task manager reads.
STATES = {"active": 1 << 0, "minimized": 1 << 1, "keep_above": 1 << 4, "keep_below": 1 << 5,
          "skiptaskbar": 1 << 12, "skipswitcher": 1 << 18}


class Window:
    def __init__(self, uuid):
        self.uuid = uuid
        self.title = ""
        self.pid = 0
        self.state = 0
        self.geometry = None
        self.unmapped = False

    def on_event(self, event, args):
        if event == "title_changed":
            self.title = args[0]
        elif event == "pid_changed":
            self.pid = args[0]
        elif event == "state_changed":
            self.state = args[0]
        elif event == "geometry":
            self.geometry = args
        elif event == "unmapped":
            self.unmapped = True


def management():
    wayland = Connection("plasma-window-management.xml")
    found = {"uuids": [], "stacking": None, "showing_desktop": None}

    def on_event(event, args):
        if event == "window_with_uuid":
            found["uuids"].append(args[1])
        elif event == "stacking_order_uuid_changed":
            found["stacking"] = args[0].split(";")
        elif event == "show_desktop_changed":
            found["showing_desktop"] = args[0]

    manager = wayland.bind("org_kde_plasma_window_management", 16, on_event)
    wayland.roundtrip()
    return wayland, manager, found


def run_windows():
    wayland, manager, found = management()
    windows = {}
    for uuid in found["uuids"]:
        window = Window(uuid)
        number = wayland.new_object("org_kde_plasma_window", window.on_event)
        wayland.request(manager, "get_window_by_uuid", number, uuid)
        windows[uuid] = window
    wayland.roundtrip()
    wayland.roundtrip()
    # Bottom first; a window that the stacking order leaves out comes last.
    order = [u for u in (found["stacking"] or []) if u in windows]
    order += [u for u in windows if u not in order]
    for uuid in order:
        window = windows[uuid]
        if window.unmapped:
            continue
        states = ",".join(n for n, bit in STATES.items() if window.state & bit) or "-"
        x, y, width, height = window.geometry or (0, 0, 0, 0)
        print(f"{window.pid} {states} {x},{y} {width}x{height} {uuid} {window.title}")


def run_show_desktop(state):
    wayland, manager, found = management()
    want = 1 if state == "on" else 0
    wayland.request(manager, "show_desktop", want)
    while found["showing_desktop"] != want:
        wayland.dispatch()
    print(state)


def run_screenshot(out, area):
    import dbus  # only this command needs the session bus

    read_end, write_end = os.pipe()
    data = []
    reader = threading.Thread(target=lambda: data.append(read_all(read_end)))
    reader.start()
    try:
        screenshot = dbus.Interface(dbus.SessionBus().get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2"),
                                    "org.kde.KWin.ScreenShot2")
        options = dbus.Dictionary({"include-cursor": False, "native-resolution": True}, signature="sv")
        if area:
            x, y, width, height = area
            meta = screenshot.CaptureArea(x, y, dbus.UInt32(width), dbus.UInt32(height), options,
                                          dbus.types.UnixFd(write_end))
        else:
            meta = screenshot.CaptureWorkspace(options, dbus.types.UnixFd(write_end))
    finally:
        os.close(write_end)
        reader.join()
    write_png(out, data[0], int(meta["width"]), int(meta["height"]), int(meta["stride"]), int(meta["format"]))


def read_all(fd):
    chunks = []
    while True:
        chunk = os.read(fd, 1 << 20)
        if not chunk:
            os.close(fd)
            return b"".join(chunks)
        chunks.append(chunk)


# QImage's formats of 32-bit pixels, in memory order on a little-endian
# machine: (red, green, blue) byte offsets.
FORMATS = {4: (2, 1, 0), 5: (2, 1, 0), 6: (2, 1, 0), 17: (0, 1, 2), 18: (0, 1, 2), 19: (0, 1, 2)}


def write_png(out, raw, width, height, stride, image_format):
    if image_format not in FORMATS:
        raise ProtocolError(f"KWin sent pixels of QImage format {image_format}")
    red, green, blue = FORMATS[image_format]
    rows = []
    for y in range(height):
        line = raw[y * stride:y * stride + width * 4]
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = line[red::4], line[green::4], line[blue::4]
        rows.append(b"\0" + bytes(rgb))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(out, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                   chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b""))


def main():
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    try:
        if command == "input":
            run_input()
        elif command == "windows":
            run_windows()
        elif command == "show-desktop" and len(sys.argv) == 3 and sys.argv[2] in ("on", "off"):
            run_show_desktop(sys.argv[2])
        elif command == "screenshot" and len(sys.argv) in (3, 7):
            run_screenshot(sys.argv[2], [int(v) for v in sys.argv[3:7]])
        else:
            sys.exit(__doc__)
    except (ProtocolError, OSError) as error:  # a timeout is an OSError
        sys.exit(f"plasma-wayland.py {command}: {error}")


if __name__ == "__main__":
    main()
