#!/usr/bin/env python3
"""A small IRC server for the chat tests, on a loopback port: registration (PASS, NICK, USER with
the welcome), PING, JOIN with the channel's names, PART, PRIVMSG and NOTICE to channels and
users, NAMES, MODE, NICK changes, KICK, QUIT, and KILL, which closes the named user's connection.
Every line a client sends is written to the log file as "<nick> <line>".

    irc_server.py PORT LOGFILE
"""
import selectors
import socket
import sys

port, log_path = int(sys.argv[1]), sys.argv[2]
log = open(log_path, "a", buffering=1)
sel = selectors.DefaultSelector()
clients = {}  # socket -> state
channels = {}  # lower-case name -> (name, [sockets])
SERVER = "irc.test"


class Client:
    def __init__(self, sock):
        self.sock, self.buf, self.nick, self.user, self.ready = sock, b"", "*", None, False

    def prefix(self):
        return "%s!%s@127.0.0.1" % (self.nick, self.user or "u")

    def send(self, line):
        try:
            self.sock.sendall((line + "\r\n").encode("utf-8", "surrogateescape"))
        except OSError:
            pass


def by_nick(nick):
    for c in clients.values():
        if c.nick.lower() == nick.lower():
            return c
    return None


def members(name):
    return channels.get(name.lower(), (name, []))[1]


def to_channel(name, line, skip=None):
    for s in members(name):
        if s is not skip:
            clients[s].send(line)


def names(c, name):
    chan = channels.get(name.lower())
    if chan:
        c.send(":%s 353 %s = %s :%s" % (SERVER, c.nick, chan[0], " ".join(clients[s].nick for s in chan[1])))
    c.send(":%s 366 %s %s :End of /NAMES list." % (SERVER, c.nick, name))


def drop(c, reason):
    for name, (_, socks) in list(channels.items()):
        if c.sock in socks:
            socks.remove(c.sock)
            to_channel(name, ":%s QUIT :%s" % (c.prefix(), reason))
    sel.unregister(c.sock)
    del clients[c.sock]
    c.sock.close()


def split(line):
    prefix_free = line[1:].split(" ", 1)[1] if line.startswith(":") else line
    head, _, trail = prefix_free.partition(" :")
    words = head.split()
    if trail or " :" in prefix_free:
        words.append(trail)
    return words


def handle(c, line):
    log.write("%s %s\n" % (c.nick, line))
    words = split(line)
    if not words:
        return
    cmd, args = words[0].upper(), words[1:]
    if cmd == "NICK" and args:
        taken = by_nick(args[0])
        if taken and taken is not c:
            c.send(":%s 433 %s %s :Nickname is already in use" % (SERVER, c.nick, args[0]))
            return
        old = c.prefix()
        was = c.nick
        c.nick = args[0]
        if c.ready:
            seen = {c.sock}
            c.send(":%s NICK :%s" % (old, c.nick))
            for _, socks in channels.values():
                if c.sock in socks:
                    for s in socks:
                        if s not in seen:
                            seen.add(s)
                            clients[s].send(":%s NICK :%s" % (old, c.nick))
        elif c.user and was == "*":
            welcome(c)
    elif cmd == "USER" and args:
        c.user = args[0] or "u"
        if c.nick != "*":
            welcome(c)
    elif cmd == "PING":
        c.send(":%s PONG %s :%s" % (SERVER, SERVER, args[0] if args else ""))
    elif not c.ready:
        return
    elif cmd == "JOIN" and args:
        name = args[0]
        chan = channels.setdefault(name.lower(), (name, []))
        if c.sock not in chan[1]:
            chan[1].append(c.sock)
        to_channel(name, ":%s JOIN :%s" % (c.prefix(), chan[0]))
        c.send(":%s 332 %s %s :The test channel" % (SERVER, c.nick, chan[0]))
        names(c, chan[0])
    elif cmd == "PART" and args:
        to_channel(args[0], ":%s PART %s" % (c.prefix(), args[0]))
        if c.sock in members(args[0]):
            members(args[0]).remove(c.sock)
    elif cmd == "NAMES" and args:
        names(c, args[0])
    elif cmd in ("PRIVMSG", "NOTICE") and len(args) >= 2:
        target, text = args[0], args[1]
        if target.startswith("#"):
            to_channel(target, ":%s %s %s :%s" % (c.prefix(), cmd, target, text), skip=c.sock)
        elif by_nick(target):
            by_nick(target).send(":%s %s %s :%s" % (c.prefix(), cmd, target, text))
    elif cmd == "MODE" and args:
        c.send(":%s MODE %s :%s" % (c.nick, args[0], " ".join(args[1:])))
    elif cmd == "KICK" and len(args) >= 2:
        victim = by_nick(args[1])
        to_channel(args[0], ":%s KICK %s %s :%s" % (c.prefix(), args[0], args[1], args[2] if len(args) > 2 else ""))
        if victim and victim.sock in members(args[0]):
            members(args[0]).remove(victim.sock)
    elif cmd == "KILL" and args:
        victim = by_nick(args[0])
        if victim:
            victim.send("ERROR :Closing Link: killed")
            drop(victim, "Killed")
    elif cmd == "QUIT":
        drop(c, args[0] if args else "Quit")


def welcome(c):
    c.ready = True
    c.send(":%s 001 %s :Welcome to the test network %s" % (SERVER, c.nick, c.prefix()))
    c.send(":%s 372 %s :- The message of the day" % (SERVER, c.nick))
    c.send(":%s 376 %s :End of /MOTD command." % (SERVER, c.nick))


listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", port))
listener.listen()
sel.register(listener, selectors.EVENT_READ)
print("listening", flush=True)
while True:
    for key, _ in sel.select():
        if key.fileobj is listener:
            sock, _ = listener.accept()
            clients[sock] = Client(sock)
            sel.register(sock, selectors.EVENT_READ)
            continue
        c = clients.get(key.fileobj)
        if c is None:
            continue
        try:
            data = c.sock.recv(4096)
        except OSError:
            data = b""
        if not data:
            drop(c, "Connection closed")
            continue
        c.buf += data
        while b"\n" in c.buf and c.sock in clients:
            raw, c.buf = c.buf.split(b"\n", 1)
            handle(c, raw.rstrip(b"\r").decode("utf-8", "surrogateescape"))
