#!/usr/bin/env bash
# Makes the demo sounds of the sound archive (data/Data2) with sox: tones, noise and a short
# tune, all our own. The WAV files are kept in data/Data2 as the archive's sources; run this
# again only to change them. Effects stay raw PCM in the archive; speech and music are packed
# as ADPCM (16-bit, no loop markers, outside "Effects").
set -eu
out=$(cd "$(dirname "$0")/../Data2" && pwd)
mono="-r 22050 -c 1 -b 16 -e signed-integer"
mk() { mkdir -p "$(dirname "$out/$1")"; }

mk Effects/Interface/hint.wav
sox -n $mono "$out/Effects/Interface/hint.wav" synth 0.15 sine 880 fade t 0.005 0.15 0.05 vol 0.5
mk Effects/Interface/click.wav
sox -n $mono "$out/Effects/Interface/click.wav" synth 0.04 square 1500 fade t 0 0.04 0.03 vol 0.3
mk Effects/Explosions/boom.wav
sox -n $mono "$out/Effects/Explosions/boom.wav" synth 0.6 brownnoise fade q 0.01 0.6 0.5 vol 0.9
mk Effects/People/Radio.wav
sox -n $mono "$out/Effects/People/Radio.wav" synth 0.2 whitenoise band 2000 800 fade t 0 0.2 0.05 vol 0.4
# An ambience that loops: its end meets its start.
mk Effects/Nature/wind.wav
sox -n $mono "$out/Effects/Nature/wind.wav" synth 2 pinknoise lowpass 600 vol 0.3 fade t 0.2 2 0.2
mk Dialogs/Am/Exclamations/yes.wav
sox -n $mono "$out/Dialogs/Am/Exclamations/yes.wav" synth 0.5 sine 220-330 sine 440-660 \
    remix 1,2 fade t 0.02 0.5 0.1 vol 0.6
# The music and the voice exclamations are made at build time (make_music_voices.sh).
