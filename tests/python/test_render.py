"""The study view from Python: render() draws what the headless front-end's
--view3d draws of the same session, byte for byte, and a Flight shows itself
in a notebook."""

import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

import pytest

import boomerang

from conftest import BIN

needs_png = pytest.mark.skipif(not boomerang._core.PAINTS_PNG, reason="this build paints no PNG")


def headless_view(keys, extension, *options):
    """The file --view3d writes after the keys, as text (SVG) or bytes (PNG)."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "view." + extension)
        result = subprocess.run([os.path.join(BIN, "boomerang"), "--frontend=headless", "--keys", keys,
                                 "--view3d", path, *options], capture_output=True, text=True, check=False,
                                timeout=120)
        assert result.returncode == 0, result.stderr
        with open(path, "rb") as file:
            data = file.read()
    return data.decode("utf-8") if extension == "svg" else data


# Sessions as the program's keys and as the flights of fly(): the default
# throw, a view angle of its own, a four-view plot, a throw that cannot fly
# on, two throws, and a throw typed again (kept once, the current one).
SESSIONS = {
    "default": ("xx6", lambda: [boomerang.fly()]),
    "view-angle": ("xx560<Enter>6", lambda: [boomerang.fly(view_angle=60)]),
    "four-view": ("xx7", lambda: [boomerang.fly(mode="four-view")]),
    "fault": ("xx10<Enter>6", lambda: [boomerang.fly(velocity=0)]),
    "two": ("xx6x115.5<Enter>6x", lambda: [boomerang.fly(), boomerang.fly(velocity=15.5)]),
    "again": ("xx6x115.5<Enter>6x132<Enter>6x",
              lambda: [boomerang.fly(), boomerang.fly(velocity=15.5), boomerang.fly()]),
}

# Cameras as render()'s keywords and as the command line's options.
CAMERAS = {
    "opening": ({}, []),
    "top": ({"azimuth": 0, "elevation": 90}, ["--view3d-camera", "0,90"]),
    "front": ({"azimuth": 0, "elevation": 0}, ["--view3d-camera", "0,0"]),
    "perspective": ({"azimuth": 35.5, "elevation": -20, "distance": 60}, ["--view3d-camera", "35.5,-20,60"]),
    # An elevation not given is the current throw's view angle.
    "azimuth only": ({"azimuth": 90}, ["--view3d-camera", "90,30"]),
    "distance only": ({"distance": 25}, ["--view3d-camera", "0,30,25"]),
    "time and size": ({"time": 3.03, "size": (640, 480)}, ["--view3d-time", "3.03", "--view3d-size", "640x480"]),
}


@pytest.mark.parametrize("session", SESSIONS)
def test_svg_of_each_session_is_the_headless_svg(session):
    keys, flights = SESSIONS[session]
    assert boomerang.render(flights(), format="svg") == headless_view(keys, "svg")


@pytest.mark.parametrize("camera", CAMERAS)
def test_svg_of_each_camera_is_the_headless_svg(camera):
    keywords, options = CAMERAS[camera]
    svg = boomerang.render([boomerang.fly()], format="svg", **keywords)
    assert svg == headless_view("xx6", "svg", *options)


def test_a_throw_given_twice_is_drawn_once():
    one, other = boomerang.fly(), boomerang.fly(velocity=15.5)
    svg = boomerang.render([one, other, one], format="svg")
    assert svg.count('<polyline class="path"') == 2
    # Kept once, as the current throw.
    legend = re.findall(r'<text class="legend"[^>]*>([^<]*)</text>', svg)
    assert sorted(line for line in legend if "m/s" in line) == ["15.5 m/s, aim 15°, tilt 10°, lay-down 7°",
                                                                 "32 m/s, aim 15°, tilt 10°, lay-down 7° (this throw)"]
    assert boomerang.render(one, format="svg") == boomerang.render([one, one], format="svg")


def png_pixels(data):
    """(width, height, the set of colours) of an 8-bit RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, chunks = 8, {}
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunks.setdefault(kind, []).append(data[at + 8:at + 8 + length])
        at += 12 + length
    width, height, depth, colour_type = struct.unpack(">IIBB", chunks[b"IHDR"][0][:10])
    assert depth == 8 and colour_type in (2, 6)
    size = 3 if colour_type == 2 else 4
    raw = zlib.decompress(b"".join(chunks[b"IDAT"]))
    stride = width * size
    previous, colours = bytearray(stride), set()
    for row in range(height):
        filter_type = raw[row * (stride + 1)]
        line = bytearray(raw[row * (stride + 1) + 1:(row + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - size] if i >= size else 0
            up, corner = previous[i], previous[i - size] if i >= size else 0
            if filter_type == 1:
                line[i] = (line[i] + left) & 255
            elif filter_type == 2:
                line[i] = (line[i] + up) & 255
            elif filter_type == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif filter_type == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        colours.update(bytes(line[i:i + size]) for i in range(0, stride, size))
        previous = line
    return width, height, colours


@needs_png
def test_png_is_the_headless_png_of_the_size_asked_anti_aliased():
    flights = [boomerang.fly(), boomerang.fly(velocity=15.5)]
    png = boomerang.render(flights, size=(320, 240), elevation=20)
    assert isinstance(png, bytes)
    assert png == headless_view("xx6x115.5<Enter>6x", "png", "--view3d-size", "320x240", "--view3d-camera", "0,20")
    width, height, colours = png_pixels(png)
    assert (width, height) == (320, 240)
    assert len(colours) > 64


def test_a_flight_shows_itself_in_a_notebook():
    flight = boomerang.fly()
    svg = flight._repr_svg_()
    assert svg == boomerang.render(flight, size=boomerang.NOTEBOOK_SIZE, format="svg")
    assert 'width="800" height="600"' in svg
    if boomerang._core.PAINTS_PNG:
        assert flight._repr_png_()[16:24] == struct.pack(">II", 800, 600)
    else:
        assert flight._repr_png_() is None


ONE = boomerang.fly()

# Bad arguments, each with the error and the words its message must hold.
BAD = [
    (dict(flights=[]), ValueError, r"flights=\[\]: no flight"),
    (dict(flights=[ONE] * 9), ValueError, r"9 flights, more than the 8"),
    (dict(flights="default"), TypeError, r"flights='default'"),
    (dict(flights=[ONE, 3]), TypeError, r"flights\[1\]=3"),
    (dict(flights=boomerang.Flight({"step": []}, {}, None, "perspective")), ValueError, r"flights\[0\]: .*outside fly"),
    (dict(elevation=95), ValueError, r"elevation=95 is out of range -90 to 90"),
    (dict(elevation=-90.5), ValueError, r"elevation=-90.5 is out of range"),
    (dict(azimuth=float("nan")), ValueError, r"azimuth=nan is not a finite number"),
    (dict(azimuth=10**400), ValueError, r"azimuth=.* is not a finite number"),
    (dict(azimuth=True), TypeError, r"azimuth=True: a number"),
    (dict(distance=0), ValueError, r"distance=0 is not above 0"),
    (dict(distance=-5), ValueError, r"distance=-5 is not above 0"),
    (dict(time="3"), TypeError, r"time='3': a number"),
    (dict(time=float("inf")), ValueError, r"time=inf is not a finite number"),
    (dict(size=(15, 100)), ValueError, r"size=\(15, 100\): .*16 to 8192"),
    (dict(size=(100, 8193)), ValueError, r"size=\(100, 8193\)"),
    (dict(size=(100.0, 100)), ValueError, r"size=\(100.0, 100\)"),
    (dict(size=100), TypeError, r"size=100: \(width, height\)"),
    (dict(size="640x480"), TypeError, r"size='640x480'"),
    (dict(format="jpg"), ValueError, r"format='jpg' is not 'png' or 'svg'"),
]


@pytest.mark.parametrize("keywords,error,message", BAD)
def test_bad_arguments_are_refused_by_keyword(keywords, error, message):
    keywords = dict(keywords)
    flights = keywords.pop("flights", ONE)
    with pytest.raises(error, match=message):
        boomerang.render(flights, format="svg" if "format" not in keywords else keywords.pop("format"), **keywords)


# In a process of its own, so that the big pictures leave the tests' process
# as it was (a child's peak memory starts from its parent's).
GIL_WHILE_PAINTING = """
import threading, time, boomerang
format = "png" if boomerang._core.PAINTS_PNG else "svg"
flights = [boomerang.fly(velocity=v) for v in range(20, 36, 2)]
start = time.perf_counter()
boomerang.render(flights, size=(4000, 3000), format=format)
alone = time.perf_counter() - start
ticks = []
drawing = threading.Thread(target=boomerang.render, args=(flights,), kwargs=dict(size=(4000, 3000), format=format))
drawing.start()
while drawing.is_alive():
    ticks.append(time.perf_counter())
    time.sleep(0.001)
drawing.join()
print(alone, max((b - a for a, b in zip(ticks, ticks[1:])), default=0))
"""


def test_the_gil_is_released_while_painting():
    result = subprocess.run([sys.executable, "-c", GIL_WHILE_PAINTING], capture_output=True, text=True, timeout=120,
                            env=dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path)), check=False)
    assert result.returncode == 0, result.stderr
    alone, gap = map(float, result.stdout.split())
    # The main thread ran all along: no gap near the whole drawing's time.
    assert gap < max(alone / 2, 0.02), (alone, gap)


def test_help_texts_give_the_module_figures():
    assert f"in the air after {boomerang.STEP_LIMIT} steps" in boomerang.__doc__
    for thing in (boomerang, boomerang.fly, boomerang.sweep, boomerang.render, boomerang.Flight):
        assert not re.search(r"[{}]", thing.__doc__), thing
    assert "0 to 50 (default 32)" in boomerang.fly.__doc__
    assert "up to 8" in boomerang.render.__doc__


def test_a_pickled_flight_draws_the_same_view():
    import pickle

    for flight in (boomerang.fly(velocity=28.5, view_angle=50), boomerang.fly(velocity=0),
                   boomerang.fly(mode="four-view")):
        again = pickle.loads(pickle.dumps(flight))
        assert boomerang.render(again, time=2.5, format="svg") == boomerang.render(flight, time=2.5, format="svg")
