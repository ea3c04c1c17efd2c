#!/usr/bin/env bash
# Makes, at build time, the demo music and the voice exclamations of the sound archive, all our
# own: sox plays short tunes of triangle and sine notes over a drum of filtered noise, the Vorbis
# encoder (oggenc) makes the Ogg version of every track for the OpenAL functions, and espeak-ng
# speaks the exclamations of the two demo voices.
#   make_music_voices.sh <output folder>
# Writes Hudba/<track>.wav, Music/<track>.ogg and Dialogs/Am/Exclamations/EX_*.wav below it.
set -eu
out=$1
mono="-r 22050 -c 1 -b 16 -e signed-integer"
mkdir -p "$out/Hudba" "$out/Music" "$out/Dialogs/Am/Exclamations"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# tune <track> <seconds a note> <wave> <drum: yes/no> <frequencies...>
tune() {
    local track=$1 len=$2 wave=$3 drum=$4
    shift 4
    local parts=() i=0
    for f in "$@"; do
        sox -n $mono "$tmp/n$i.wav" synth "$len" "$wave" "$f" sine "$((f / 2))" \
            remix 1,2 fade t 0.01 "$len" "$(awk "BEGIN { print $len / 3 }")" vol 0.5
        if [ "$drum" = yes ]; then
            sox -n $mono "$tmp/d$i.wav" synth "$len" brownnoise lowpass 200 \
                fade q 0.005 "$len" "$(awk "BEGIN { print $len * 0.8 }")" vol 0.6
            sox -m "$tmp/n$i.wav" "$tmp/d$i.wav" "$tmp/m$i.wav"
            mv "$tmp/m$i.wav" "$tmp/n$i.wav"
        fi
        parts+=("$tmp/n$i.wav")
        i=$((i + 1))
    done
    sox "${parts[@]}" $mono "$out/Hudba/$track.wav" norm -3
    oggenc -Q -q 2 -o "$out/Music/$track.ogg" "$out/Hudba/$track.wav"
    rm -f "${parts[@]}"
}

# The menu: a calm rising arpeggio, twice.
tune Menu 0.6 triangle no 262 330 392 523 262 330 392 523
# Field and home music of the playlist.
tune calm_fields 0.8 sine no 392 330 294 262 294 330 392 392
tune azure_march 0.4 triangle yes 294 294 392 392 440 440 392 330 294 294 392 392 440 494 523 523
# Two battle tracks: fast, low and with the drum.
tune azure_battle 0.25 square yes 147 147 175 147 196 175 147 131 147 147 175 196 220 196 175 147 \
    147 147 175 147 196 175 147 131
tune ember_battle 0.2 sawtooth yes 165 196 165 147 165 196 220 196 165 196 165 147 131 147 165 \
    165 196 220 247 220 196 165 147 165 196 165 147 131 147 165

# Exclamations: "EX_" + kind + "-" + voice + "-" + list, for the voices of heroes 1 and 2.
say() {
    local voice=$1 espeak=$2 kind=$3 text=$4
    espeak-ng -v "$espeak" -s 160 -w "$tmp/say.wav" "$text"
    sox "$tmp/say.wav" $mono "$out/Dialogs/Am/Exclamations/EX_$kind-$voice-1.wav" norm -1
}
for v in "voice_harlow en+m3" "voice_leila en+f3"; do
    set -- $v
    # The kinds with recordings of their own in data/Data1/data/gameinit/exclamations.txt, with
    # the subtitles of data/rules_src/names/Exclamations.txt.
    say "$1" "$2" SE "Yes?"
    say "$1" "$2" GO "On my way."
    say "$1" "$2" AT "Attacking!"
    say "$1" "$2" NO "I can't do that."
    say "$1" "$2" OK "Order done."
    say "$1" "$2" FI "Fire!"
    say "$1" "$2" UA "We are under attack!"
    say "$1" "$2" HT "I'm hit!"
    say "$1" "$2" ID "Waiting for orders."
    say "$1" "$2" CR "A crate, over there."
    say "$1" "$2" EN "Enemy in sight!"
    say "$1" "$2" SK "I'm getting better at this."
    say "$1" "$2" FU "Fuel is running low."
done
