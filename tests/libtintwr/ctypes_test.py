"""libtintwr through Python's ctypes, as a scripting language calls it: the
tags and a page as tintwr-render makes them, the colour syntax, a project
written and read back, and each error's code and message."""
import ctypes
import os
import subprocess
import tempfile
import unittest

lib = ctypes.CDLL(os.environ["TINTWR_LIBRARY"])
RENDER = os.environ["TINTWR_RENDER"]


class Options(ctypes.Structure):
    _fields_ = [
        ("struct_size", ctypes.c_size_t),
        ("corners", ctypes.c_uint32 * 4),
        ("corners_given", ctypes.c_int),
        ("format", ctypes.c_int),
        ("merge", ctypes.c_int),
        ("keep_blanks", ctypes.c_int),
        ("blend", ctypes.c_int),
        ("ansi_colors", ctypes.c_int),
        ("background", ctypes.c_uint32),
        ("font_face", ctypes.c_char_p),
        ("font_size_tenths", ctypes.c_int),
        ("font_height", ctypes.c_int32),
        ("font_height_given", ctypes.c_int),
        ("font_weight", ctypes.c_int32),
        ("italic", ctypes.c_int),
        ("dpi", ctypes.c_int),
        ("encoding", ctypes.c_int),
        ("input", ctypes.c_int),
        ("best_fit", ctypes.c_int),
        ("strict", ctypes.c_int),
        ("controls", ctypes.c_int),
        ("markdown", ctypes.c_int),
        ("lang", ctypes.c_char_p),
    ]


class Output(ctypes.Structure):
    _fields_ = [
        ("data", ctypes.c_void_p),
        ("size", ctypes.c_size_t),
        ("message", ctypes.c_char_p),
        ("replaced", ctypes.c_size_t),
        ("line", ctypes.c_size_t),
        ("column", ctypes.c_size_t),
    ]


class Project(ctypes.Structure):
    _fields_ = [
        ("text", ctypes.c_void_p),
        ("text_size", ctypes.c_size_t),
        ("corners", ctypes.c_uint32 * 4),
        ("background", ctypes.c_uint32),
        ("font_face", ctypes.c_char_p),
        ("font_height", ctypes.c_int32),
        ("font_width", ctypes.c_int32),
        ("font_escapement", ctypes.c_int32),
        ("font_orientation", ctypes.c_int32),
        ("font_weight", ctypes.c_int32),
    ] + [(name, ctypes.c_uint8) for name in (
        "font_italic", "font_underline", "font_strike_out", "font_char_set", "font_out_precision",
        "font_clip_precision", "font_quality", "font_pitch_and_family")] + [
        ("font_points", ctypes.c_int),
        ("outcome", ctypes.c_int),
        ("message", ctypes.c_char_p),
        ("stored_text_size", ctypes.c_size_t),
    ]


for name in ("tintwr_tags", "tintwr_page", "tintwr_write_project"):
    getattr(lib, name).argtypes = [ctypes.c_char_p, ctypes.c_size_t, ctypes.POINTER(Options), ctypes.POINTER(Output)]
lib.tintwr_parse_colors.argtypes = [ctypes.POINTER(Options), ctypes.c_char_p, ctypes.POINTER(Output)]
lib.tintwr_parse_color.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_uint32)]
lib.tintwr_read_project.argtypes = [ctypes.c_char_p, ctypes.c_size_t, ctypes.POINTER(Project)]
lib.tintwr_status_name.restype = ctypes.c_char_p
lib.tintwr_preset_name.restype = ctypes.c_char_p
lib.tintwr_preset_name.argtypes = [ctypes.c_size_t]
lib.tintwr_version.restype = ctypes.c_char_p


class TintwrError(Exception):
    def __init__(self, status, message):
        super().__init__(message)
        self.code = lib.tintwr_status_name(status).decode()


def options(colors=None, **fields):
    o = Options()
    lib.tintwr_options_init(ctypes.byref(o))
    if colors is not None:
        out = Output()
        status = lib.tintwr_parse_colors(ctypes.byref(o), colors.encode(), ctypes.byref(out))
        if status:
            message = out.message.decode()
            lib.tintwr_output_free(ctypes.byref(out))
            raise TintwrError(status, message)
    for name, value in fields.items():
        setattr(o, name, value)
    return o


def call(function, text, o):
    out = Output()
    status = function(text, len(text), ctypes.byref(o), ctypes.byref(out))
    try:
        if status:
            raise TintwrError(status, out.message.decode())
        return ctypes.string_at(out.data, out.size), out.replaced
    finally:
        lib.tintwr_output_free(ctypes.byref(out))


def render(*args, text):
    return subprocess.run([RENDER, *args], input=text, capture_output=True, check=True).stdout


class Library(unittest.TestCase):
    TEXT = "色のテキスト\n two  blanks\tand a tab\n".encode()

    def test_tags_and_page_are_tintwr_renders(self):
        cases = [
            ([], {}),
            (["--colors", "red, lime, blue, white", "--format", "span", "--merge"],
             dict(colors="red, lime, blue, white", format=1, merge=1)),
            (["--colors", "ocean", "--format", "bbcode", "--keep-blanks"], dict(colors="ocean", format=2, keep_blanks=1)),
            (["--format", "ansi", "--ansi-colors", "256"], dict(format=3, ansi_colors=2)),
            (["--colors", "#f80,hsl(200, 50%, 40%)", "--blend", "oklab"], dict(colors="#f80,hsl(200, 50%, 40%)", blend=1)),
        ]
        for args, fields in cases:
            with self.subTest(args=args):
                got, _ = call(lib.tintwr_tags, self.TEXT, options(**fields))
                self.assertEqual(got, render("tags", *args, text=self.TEXT))
        page, _ = call(lib.tintwr_page, self.TEXT, options("sunset", background=0x203040, font_size_tenths=105))
        self.assertEqual(page, render("page", "--colors", "sunset", "--background", "#203040", "--font-size", "10.5",
                                      text=self.TEXT))

    def test_colour_syntax_and_presets(self):
        rgb = ctypes.c_uint32()
        self.assertEqual(lib.tintwr_parse_color(b"RebeccaPurple", ctypes.byref(rgb)), 0)
        self.assertEqual(rgb.value, 0x663399)
        self.assertEqual(lib.tintwr_parse_color(b"#12", ctypes.byref(rgb)), 1)
        self.assertEqual(list(options("red, #00f").corners), [0xFF0000, 0x0000FF, 0xFF0000, 0x0000FF])
        names = []
        while (name := lib.tintwr_preset_name(len(names))) is not None:
            names.append(name.decode())
        self.assertIn("sunset", names)
        self.assertEqual(list(options(names[1]).corners), list(options(names[1].upper()).corners))
        self.assertRegex(lib.tintwr_version().decode(), r"^\d+\.\d+")

    def test_project_written_and_read_back(self):
        o = options("sunset", background=0x000080, font_face="ＭＳ ゴシック".encode(), font_size_tenths=90)
        project, _ = call(lib.tintwr_write_project, self.TEXT, o)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "t.txt")
            with open(path, "wb") as f:
                f.write(self.TEXT)
            expected = render("project", "--colors", "sunset", "--background", "navy", "--font", "ＭＳ ゴシック",
                              "--font-size", "9", path, "-o", "-", text=b"")
        self.assertEqual(project, expected)
        record = Project()
        self.assertEqual(lib.tintwr_read_project(project, len(project), ctypes.byref(record)), 0)
        try:
            self.assertEqual(ctypes.string_at(record.text, record.text_size),
                             "色のテキスト\r\n two  blanks\tand a tab".encode())
            self.assertEqual(record.font_face.decode(), "ＭＳ ゴシック")
            self.assertEqual(record.stored_text_size, len("色のテキスト\r\n two  blanks\tand a tab".encode("cp932")))
            self.assertEqual((record.background, record.font_points, record.outcome), (0x000080, 9, 0))
            self.assertEqual(list(record.corners), list(options("sunset").corners))
        finally:
            lib.tintwr_project_free(ctypes.byref(record))
        short = Project()
        self.assertEqual(lib.tintwr_read_project(project[:40], 40, ctypes.byref(short)), 0)
        self.assertEqual(short.outcome, 1)  # the data ended
        lib.tintwr_project_free(ctypes.byref(short))
        wrong = Project()
        self.assertEqual(lib.tintwr_status_name(lib.tintwr_read_project(b"TWRX", 4, ctypes.byref(wrong))),
                         b"NOT_PROJECT")
        self.assertIn("wrong magic", wrong.message.decode())
        lib.tintwr_project_free(ctypes.byref(wrong))

    def test_errors_have_codes_and_messages(self):
        cases = [
            (lambda: options("red, nope"), "BAD_COLOR", "malformed colour 'nope' in --colors"),
            (lambda: options("red, lime, blue"), "BAD_COLOR_COUNT", "not 3"),
            (lambda: call(lib.tintwr_page, b"x", options(format=2)), "OPTION_CONFLICT", "cannot use --format bbcode"),
            (lambda: call(lib.tintwr_tags, b"x", options(format=9)), "BAD_OPTION", "unknown format 9"),
            (lambda: call(lib.tintwr_tags, b"x", options(dpi=0)), "BAD_OPTION", "--dpi"),
            (lambda: call(lib.tintwr_page, b"x", options(lang=b"en_US")), "BAD_OPTION", "malformed language tag"),
            (lambda: call(lib.tintwr_tags, b"x", options(controls=2)), "OPTION_CONFLICT", "--controls is for"),
            (lambda: call(lib.tintwr_page, b"x", options(markdown=1)), "OPTION_CONFLICT", "--markdown is for"),
            (lambda: call(lib.tintwr_tags, b"x", options(font_face=b"x" * 32)), "BAD_OPTION", "longer than 31 bytes"),
            (lambda: call(lib.tintwr_tags, "a\nb\U0001F600".encode(), options(strict=1)), "LACKING_CHARACTER",
             "1 character that CP932 lacks (the first on line 2, column 2)"),
            (lambda: call(lib.tintwr_tags, b"ok\n\xff", options()), "INVALID_UTF8", "line 2, column 1"),
            (lambda: call(lib.tintwr_tags, b"a\n\0", options()), "NOT_TEXT", "zero byte on line 2"),
        ]
        for make, code, message in cases:
            with self.subTest(code=code, message=message):
                with self.assertRaises(TintwrError) as caught:
                    make()
                self.assertEqual(caught.exception.code, code)
                self.assertIn(message, str(caught.exception))

    def test_best_fit_counts_what_it_replaced(self):
        text = "a\U0001F600b\u00e9\n".encode()
        got, replaced = call(lib.tintwr_tags, text, options(best_fit=1))
        self.assertEqual(got, render("tags", "--best-fit", text=text))
        self.assertEqual(replaced, 2)  # the emoji and the accented letter


if __name__ == "__main__":
    unittest.main()
