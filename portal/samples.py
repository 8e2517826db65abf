"""Sample binaries of the test portal: tiny SWF movies and JPEG thumbnails.

Everything here is made by this project at start-up into a cache folder, so the
portal needs no files of its own beyond the Python sources.
"""

import os
import shutil
import struct
import subprocess
import zlib


class _BitWriter:
    """Big-endian bit packer for the SWF RECT and shape records."""

    def __init__(self):
        self._bits = []

    def put(self, value, count, signed=False):
        if signed and value < 0:
            value += 1 << count
        for i in range(count - 1, -1, -1):
            self._bits.append((value >> i) & 1)

    def data(self):
        bits = self._bits + [0] * (-len(self._bits) % 8)
        return bytes(int("".join(map(str, bits[i:i + 8])), 2) for i in range(0, len(bits), 8))


def _signed_bits(*values):
    return max(max(abs(v) for v in values).bit_length() + 1, 1)


def _rect(xmin, xmax, ymin, ymax):
    n = _signed_bits(xmin, xmax, ymin, ymax)
    w = _BitWriter()
    w.put(n, 5)
    for v in (xmin, xmax, ymin, ymax):
        w.put(v, n, signed=True)
    return w.data()


def _tag(code, body):
    if len(body) < 0x3F:
        return struct.pack("<H", (code << 6) | len(body)) + body
    return struct.pack("<HI", (code << 6) | 0x3F, len(body)) + body


def _rgb(color):
    return bytes(((color >> 16) & 255, (color >> 8) & 255, color & 255))


def _define_shape(shape_id, width, height, color):
    """DefineShape (tag 2): one solid-filled rectangle drawn with straight edges."""
    body = struct.pack("<H", shape_id) + _rect(0, width, 0, height)
    body += b"\x01\x00" + _rgb(color)          # one solid fill style
    body += b"\x00"                            # no line styles
    w = _BitWriter()
    w.put(1, 4)                                # fill bits
    w.put(0, 4)                                # line bits
    # Style change record: move to (0, 0), fill style 0 := 1.
    w.put(0, 1); w.put(0, 1); w.put(0, 1); w.put(0, 1); w.put(1, 1); w.put(1, 1)
    w.put(1, 5); w.put(0, 1, signed=True); w.put(0, 1, signed=True)
    w.put(1, 1)                                # fill style 0
    for dx, dy in ((width, 0), (0, height), (-width, 0), (0, -height)):
        n = _signed_bits(dx, dy)
        w.put(1, 1); w.put(1, 1)               # edge, straight
        w.put(max(n - 2, 0), 4)
        w.put(0, 1)                            # not a general line
        if dx:
            w.put(0, 1); w.put(dx, max(n, 2), signed=True)
        else:
            w.put(1, 1); w.put(dy, max(n, 2), signed=True)
    w.put(0, 6)                                # end of shape
    return _tag(2, body + w.data())


def make_swf(background, box_color, frames=1, width_px=320, height_px=240):
    """A valid uncompressed SWF 6 movie: background, one rectangle, N frames."""
    twips_w, twips_h = width_px * 20, height_px * 20
    tags = _tag(9, _rgb(background))
    tags += _define_shape(1, twips_w // 2, twips_h // 2, box_color)
    # PlaceObject2 (tag 26): place character 1 at depth 1 with a translate matrix.
    m = _BitWriter()
    m.put(0, 1); m.put(0, 1)
    n = _signed_bits(twips_w // 4, twips_h // 4)
    m.put(n, 5); m.put(twips_w // 4, n, signed=True); m.put(twips_h // 4, n, signed=True)
    tags += _tag(26, b"\x06" + struct.pack("<HH", 1, 1) + m.data())
    tags += _tag(1, b"") * frames              # ShowFrame
    tags += _tag(0, b"")                       # End
    header_rest = _rect(0, twips_w, 0, twips_h) + struct.pack("<HH", 12 << 8, frames)
    length = 8 + len(header_rest) + len(tags)
    return b"FWS" + bytes([6]) + struct.pack("<I", length) + header_rest + tags


def swf_is_valid(data):
    """Checks the header the way a player would: signature, version, length."""
    if len(data) < 8 or data[:3] not in (b"FWS", b"CWS"):
        return False
    declared = struct.unpack("<I", data[4:8])[0]
    if data[:3] == b"CWS":
        return declared == 8 + len(zlib.decompress(data[8:]))
    return declared == len(data)


def make_jpeg(path, background, accent, label_index):
    """A 120x90 thumbnail drawn with ImageMagick (no fonts needed)."""
    convert = shutil.which("convert")
    if not convert:
        raise RuntimeError("ImageMagick 'convert' is needed to make the sample thumbnails")
    x = 10 + (label_index * 17) % 60
    cmd = [convert, "-size", "120x90", "xc:" + background,
           "-fill", accent, "-draw", f"rectangle {x},20 {x + 40},70",
           "-fill", "white", "-draw", f"circle 95,20 95,{28 + label_index % 5}",
           "-quality", "85", "jpg:" + path]
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def _write_atomic(path, data):
    # Several portals may share one cache folder: never show a half-written file.
    tmp = "%s.%d.tmp" % (path, os.getpid())
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def _jpeg_once(path, background, accent, index):
    if os.path.exists(path) and os.path.getsize(path) > 0:
        return
    tmp = "%s.%d.tmp" % (path, os.getpid())
    make_jpeg(tmp, background, accent, index)
    os.replace(tmp, path)


def build_cache(cache_dir, games):
    """Writes every game's movie and thumbnail into cache_dir."""
    os.makedirs(cache_dir, exist_ok=True)
    palette = ["#3366cc", "#cc6633", "#33aa55", "#aa3388", "#887711", "#117788", "#444444", "#bb2222"]
    for i, game in enumerate(games):
        _jpeg_once(os.path.join(cache_dir, "jpg_" + game.thumb_file), palette[i % len(palette)], "#ffdd33", i)
        if game.movie_file:
            _write_atomic(os.path.join(cache_dir, "swf_" + game.movie_file),
                          make_swf(0x202040 + i * 0x101010, 0xFF8800 - i * 0x1100, frames=2 + i))
    # Extra thumbnails for download tests: an apostrophe and a blank in the file name.
    for i, extra in enumerate(("tom's.jpg", "a b.jpg")):
        _jpeg_once(os.path.join(cache_dir, "jpg_" + extra), "#556677", "#ee8844", 40 + i)
    # Loader movies the client plays while a game starts ("1.swf", "2.swf").
    for name, color in (("1.swf", 0x000000), ("2.swf", 0x103060)):
        _write_atomic(os.path.join(cache_dir, "swf_" + name), make_swf(color, 0xFFFFFF, frames=4))

def main(argv=None):
    """Writes a sample movie: python3 portal/samples.py swf OUT.swf [frames]."""
    import sys
    args = sys.argv[1:] if argv is None else argv
    if len(args) < 2 or args[0] != "swf":
        print("usage: samples.py swf OUT.swf [frames]", file=sys.stderr)
        return 2
    frames = int(args[2]) if len(args) > 2 else 4
    with open(args[1], "wb") as f:
        f.write(make_swf(0x103060, 0xFFFFFF, frames=frames))
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
