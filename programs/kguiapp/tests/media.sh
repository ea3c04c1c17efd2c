#!/usr/bin/env bash
# The host's media in an X server of its own (Xvfb, Mesa's software OpenGL): the launcher's data
# folder runs media_start.lua, which puts a script-drawn texture, two textures uploaded from a
# frame buffer's pixels and a film on the screen; the screen shows each in its colour, every row
# of the uploaded ones (a buffer read with the wrong row length shows stripes).
# Arguments: the game folder the build made (with the launcher in it).
. "$(dirname "$0")/common.sh"
cp "$here/media_start.lua" "$work/qvldata/lua/start.lua"
cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
work="$work" here="$here"
give_up() { echo "\$1"; cat "\$work/out.txt"; kill -TERM "\$pid" 2>/dev/null; exit 1; }
"\$work/kelm" >"\$work/out.txt" 2>"\$work/err.txt" &
pid=\$!
for try in \$(seq 1 600); do
    grep -qs '^media: ready' "\$work/out.txt" && break
    kill -0 \$pid 2>/dev/null || break
    sleep 0.1
done
grep -qs '^media: ready' "\$work/out.txt" || { cat "\$work/err.txt"; give_up "the media script did not finish"; }
grep -s '\[LUA Error\]' "\$work/err.txt" && give_up "the media script failed"
for name in CTEXAPI_NEWTEXTURE APP_CTEXAPI_SETELEMENT QV_CTEXAPI_DRAWBOX VIDEO_LOAD QV_VIDEO_PLAY \
            OGL_FBO_CREATE OGL_FBO_COPY_TO_MEMORY OGL_TEXTURE_CREATE OGL_TEXTURE_UPDATE \
            OGL_TEXTURE_FREE OGL_TEXTURE_NEW GET_MONITOR_LIST; do
    grep -qx "media: \$name function" "\$work/out.txt" || give_up "\$name is not registered"
done
grep -qx 'media: film -1' "\$work/out.txt" && give_up "the film did not open"
grep -qx 'media: unnamed [1-9][0-9]*' "\$work/out.txt" || give_up "a texture without pixels was not made"
# Each square in its colour once a frame has shown them: red, green, blue, and a film frame.
pixel() { python3 "$here/../../kelmfull/tests/xwd_pixel.py" "\$work/screen.xwd" \$1 \$2; }
shown=""
for try in \$(seq 1 200); do
    kill -0 \$pid 2>/dev/null || break
    xwd -root -silent > "\$work/screen.xwd" || continue
    [ "\$(pixel 52 52)" = "255 0 0" ] && [ "\$(pixel 172 52)" = "0 255 0" ] &&
        [ "\$(pixel 172 80)" = "0 255 0" ] && [ "\$(pixel 292 52)" = "0 0 255" ] &&
        [ "\$(pixel 292 80)" = "0 0 255" ] && [ "\$(pixel 460 80)" != "0 0 0" ] && { shown=yes; break; }
    sleep 0.1
done
[ -n "\$shown" ] || give_up "the screen shows \$(pixel 52 52) / \$(pixel 172 52) \$(pixel 172 80) / \$(pixel 292 52) \$(pixel 292 80) / \$(pixel 460 80)"
kill -TERM \$pid
wait \$pid
exit 0
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-noreset -screen 0 1280x1024x24" "$work/run.sh"
