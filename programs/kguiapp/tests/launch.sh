#!/usr/bin/env bash
# The launcher started with "-launch" and an argument for the game, without the Steam wrapper:
# it starts the full game at once with the argument, shows no screen of its own and ends.
# Arguments: the game folder the build made (with the launcher in it).
. "$(dirname "$0")/common.sh"
cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
work="$work"
. "$here/game_pid.sh"
give_up() { echo "\$1"; [ -n "\${gpid:-}" ] && kill -TERM "\$gpid"; kill -TERM "\$pid" 2>/dev/null; exit 1; }
"\$work/kelm" -launch SKIP 2>"\$work/launcher.txt" &
pid=\$!
gpid=\$(game_pid) || give_up "the launcher started no game"
args=\$(tr '\0' ' ' < /proc/\$gpid/cmdline)
[ "\$args" = "\$work/kelmfull SKIP " ] || give_up "the game was started as: \$args"
# The launcher's GUI start runs the scripts' timer that ends it.
for try in \$(seq 1 600); do
    kill -0 \$pid 2>/dev/null || break
    sleep 0.1
done
kill -0 \$pid 2>/dev/null && give_up "the launcher did not end after starting the game"
wait \$pid || give_up "the launcher ended with \$?"
kill -TERM \$gpid
for try in \$(seq 1 300); do kill -0 \$gpid 2>/dev/null || break; sleep 0.1; done
exit 0
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-screen 0 1280x1024x24" "$work/run.sh"
