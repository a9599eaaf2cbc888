"""How long espeak-ng's Russian voice, at its default rate (Orca's default), takes to say a
text, and when one voice saying texts one after another, each from the moment it was sent,
falls silent. The duration comes from the WAV that `espeak-ng -v ru -w FILE TEXT` writes."""

import array
import os
import subprocess
import tempfile
import wave

# Samples quieter than this are silence (of 32767).
SILENCE = 300

_cache = {}


def said(text):
    """(seconds the WAV lasts, seconds until its last sound ends) for the text."""
    if text not in _cache:
        with tempfile.TemporaryDirectory(prefix="voice-") as folder:
            path = os.path.join(folder, "said.wav")
            subprocess.run(["espeak-ng", "-v", "ru", "-w", path, "--", text], check=True,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            with wave.open(path) as w:
                rate = w.getframerate()
                frames = w.getnframes()
                samples = array.array("h", w.readframes(frames))
        loud = [k for k, v in enumerate(samples) if abs(v) > SILENCE]
        _cache[text] = (frames / rate, (loud[-1] + 1) / rate if loud else 0.0)
    return _cache[text]


def duration(text):
    return said(text)[0]


def silent_at(sent):
    """When one voice falls silent that says every (time sent, text) in order, each as soon
    as it has come and the one before it is done."""
    end = 0.0
    for at, text in sorted(sent, key=lambda item: item[0]):
        end = max(end, at) + duration(text)
    return end
