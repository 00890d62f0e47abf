"""An X server that takes connections on a Unix socket and then answers
nothing, for the tests of a start without a display.

    fake-x-server.py silent|mute SOCKET READY

silent: takes each connection and never says a word, not even to the
connection set-up. mute: completes the connection set-up (one screen of
1280 x 1024) and then answers no request. READY is created once the socket
takes connections.
"""
import os
import socket
import struct
import sys
import threading

mode, path, ready = sys.argv[1:4]


def setup_reply(order):
    vendor = b"ZET test"
    vendor += b"\0" * (-len(vendor) % 4)
    pixmap_format = struct.pack(order + "BBB5x", 24, 32, 32)
    screen = struct.pack(order + "IIIIIHHHHHHIBBBB", 0x100, 0x20, 0xFFFFFF, 0,
                         0, 1280, 1024, 339, 271, 1, 1, 0x21, 0, 0, 24, 1)
    depth = struct.pack(order + "BxH4x", 24, 1)
    visual = struct.pack(order + "IBBHIII4x", 0x21, 4, 8, 256, 0xFF0000,
                         0xFF00, 0xFF)
    body = struct.pack(order + "IIIIHHBBBBBBBB4x", 12000000, 0x200000,
                       0x1FFFFF, 256, len(b"ZET test"), 0xFFFF, 1, 1, 0, 0,
                       32, 32, 8, 255)
    body += vendor + pixmap_format + screen + depth + visual
    return struct.pack(order + "BxHHH", 1, 11, 0, len(body) // 4) + body


def receive(connection, count):
    data = b""
    while len(data) < count:
        more = connection.recv(count - len(data))
        if not more:
            raise EOFError
        data += more
    return data


def serve(connection):
    try:
        if mode == "mute":
            start = receive(connection, 12)
            order = "<" if start[0:1] == b"l" else ">"
            name_length, data_length = struct.unpack(order + "HH", start[6:10])
            receive(connection, name_length + (-name_length % 4) +
                    data_length + (-data_length % 4))
            connection.sendall(setup_reply(order))
        while connection.recv(4096):
            pass
    except (EOFError, OSError):
        pass


server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path)
server.listen(8)
# Any user may connect, as to a real server's socket.
os.chmod(path, 0o777)
open(ready, "w").close()
while True:
    connection = server.accept()[0]
    threading.Thread(target=serve, args=(connection,), daemon=True).start()
