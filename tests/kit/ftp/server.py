#!/usr/bin/python3
"""The FTP server of the test run: pyftpdlib with one user who may write.

pyftpdlib's epoll loop hands every event of one poll to the handler that
holds the descriptor when the event's turn comes. A handler that closes a
connection frees its descriptor, the next accepted connection gets the same
number, and a later event of the same poll (the old socket's hang-up or
read) then lands on the new connection: a data connection is closed before
its command comes or reset half-way, and the client waits until its time-out.
On a loaded test run that happened in about one run in five. This loop skips
the events of a descriptor that was let go during the poll.

Usage: server.py ADDRESS PORT FOLDER USER; the password comes in FTP_PASS.
"""
import os
import sys

from pyftpdlib import ioloop
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.log import config_logging
from pyftpdlib.servers import FTPServer


class Loop(ioloop.Epoll):
    def __init__(self):
        super().__init__()
        self._released = set()

    def unregister(self, fd):
        self._released.add(fd)
        super().unregister(fd)

    def poll(self, timeout):
        self._released = set()
        try:
            events = self._poller.poll(timeout or -1)
        except InterruptedError:
            return
        for fd, event in events:
            if fd in self._released:
                continue   # the event of a socket closed during this poll
            inst = self.socket_map.get(fd)
            if inst is None:
                continue
            if event & self._ERROR and not event & self.READ:
                inst.handle_close()
            else:
                if event & self.READ and inst.readable():
                    ioloop._read(inst)
                if event & self.WRITE and fd not in self._released and inst.writable():
                    ioloop._write(inst)


def main():
    address, port, folder, user = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, os.environ["FTP_PASS"], folder, perm="elradfmwMT")
    handler = FTPHandler
    handler.authorizer = authorizer
    config_logging(level=20)
    FTPServer((address, port), handler, ioloop=Loop()).serve_forever()


if __name__ == "__main__":
    main()
