#!/usr/bin/env python3
"""A second chat user for the chat tests: connects to the loopback IRC server as NICK, joins the
channel, writes every line it receives to LOGFILE and sends every line appended to CMDFILE. It
answers the server's PING, so a real server keeps it, and CTCP VERSION requests the way a game
client does, with its Steam ID.

    irc_bot.py PORT NICK CHANNEL LOGFILE CMDFILE
"""
import os
import socket
import sys
import time

port, nick, channel, log_path, cmd_path = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
log = open(log_path, "a", buffering=1)
sock = socket.create_connection(("127.0.0.1", port))
sock.settimeout(0.1)


def send(line):
    sock.sendall((line + "\r\n").encode())


send("NICK " + nick)
send("USER bot 0 * :Bot")
send("JOIN " + channel)
done, buf = 0, b""
while True:
    try:
        data = sock.recv(4096)
        if not data:
            break
        buf += data
    except socket.timeout:
        pass
    while b"\n" in buf:
        raw, buf = buf.split(b"\n", 1)
        line = raw.rstrip(b"\r").decode("utf-8", "replace")
        log.write(line + "\n")
        words = line.split(" ", 3)
        if words[0] == "PING":
            send("PONG " + " ".join(words[1:]))
        if len(words) == 4 and words[1] == "PRIVMSG" and words[3].startswith(":\x01VERSION"):
            sender = words[0][1:].split("!")[0]
            send("NOTICE %s :\x01VERSION QV IRC v3.0;#0110000100000001#\x01" % sender)
    if os.path.exists(cmd_path):
        with open(cmd_path) as f:
            lines = f.read().splitlines()
        for line in lines[done:]:
            send(line)
        done = len(lines)
    time.sleep(0.05)
