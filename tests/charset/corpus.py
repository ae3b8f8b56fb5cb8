#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A corpus of subtitle files in many charsets, generated when the tests run.

Sentences written for these tests in fifteen languages become SubRip, ASS,
MicroDVD and SAMI files in each language's usual code pages, in UTF-8 with
and without a mark, and in UTF-16 LE and BE with and without a mark.

    corpus.py DIR      writes the files into DIR and prints how many

Imported, files(dir) writes them and returns one record per file.
"""
import os
import sys
import unicodedata

# Three sentences a language: the first is an entry of its own, the other
# two make an entry of two lines.
SENTENCES = {
    "French": ["« Où est le café ? » demanda-t-elle.", "Le cœur a ses raisons que la raison ignore.",
               "Déjà l'été, Noël est loin."],
    "German": ["„Grüße aus München“, sagte er – fröhlich…", "Das Mädchen aß süße Äpfel.",
               "Die Straße ist größer als gedacht."],
    "Polish": ["Zażółć gęślą jaźń.", "Pójdźże, kiń tę chmurność w głąb flaszy!", "Dzień dobry, jak się masz?"],
    "Czech": ["Příliš žluťoučký kůň úpěl ďábelské ódy.", "Dobrý den, jak se máte?", "Čeština je krásný jazyk."],
    "Russian": ["Съешь же ещё этих мягких французских булок, да выпей чаю.", "Где ты был вчера вечером?",
                "Я не знаю, что сказать."],
    "Greek": ["Ξεσκεπάζω την ψυχοφθόρα βδελυγμία.", "Καλημέρα, τι κάνεις;", "Πού είναι το σπίτι σου;"],
    "Turkish": ["Pijamalı hasta yağız şoföre çabucak güvendi.", "Günaydın, nasılsın?",
                "İstanbul'da hava çok güzel."],
    "Hebrew": ["שלום, מה שלומך?", "אני לא יודע מה לומר.", "הכלב רץ בגן הגדול."],
    "Arabic": ["مرحبا، كيف حالك؟", "أين تذهب اليوم؟", "أنا لا أعرف ماذا أقول."],
    "Chinese (simplified)": ["你好，今天天气很好。", "我们明天去北京吧。", "这个问题很难回答。"],
    # 許 and 功 end in 0x5C in Big5, the SubStation escape.
    "Chinese (traditional)": ["你好，今天天氣很好。", "我們明天去臺北吧，許多功課。", "這個問題很難回答。"],
    # ソ, 表 and 能 end in 0x5C in Shift_JIS, ポ in 0x7C, MicroDVD's line break.
    "Japanese": ["こんにちは、元気ですか？", "ソフトウェアの表示機能です。", "ポップコーンを食べましょう。"],
    "Korean": ["안녕하세요, 잘 지내세요?", "오늘 날씨가 정말 좋네요.", "한국어를 배우고 있어요."],
    "Thai": ["สวัสดีครับ คุณสบายดีไหม", "วันนี้อากาศดีมาก", "ฉันไม่รู้จะพูดอะไร"],
    "Vietnamese": ["Xin chào, bạn có khỏe không?", "Tiếng Việt rất đẹp.", "Hôm nay trời đẹp quá."],
}

# Each language's usual code pages: (family, the Python codec that writes
# the file, the name iconv is given).
CODE_PAGES = {
    "French": [("Western", "cp1252", "WINDOWS-1252"), ("Western", "iso8859_15", "ISO-8859-15")],
    "German": [("Western", "cp1252", "WINDOWS-1252")],
    "Polish": [("Central European", "cp1250", "WINDOWS-1250"), ("Central European", "iso8859_2", "ISO-8859-2")],
    "Czech": [("Central European", "cp1250", "WINDOWS-1250"), ("Central European", "iso8859_2", "ISO-8859-2")],
    "Russian": [("Cyrillic", "cp1251", "WINDOWS-1251"), ("Cyrillic", "koi8_r", "KOI8-R"),
                ("Cyrillic", "cp866", "CP866")],
    "Greek": [("Greek", "cp1253", "WINDOWS-1253"), ("Greek", "iso8859_7", "ISO-8859-7")],
    "Turkish": [("Turkish", "cp1254", "WINDOWS-1254"), ("Turkish", "iso8859_9", "ISO-8859-9")],
    "Hebrew": [("Hebrew", "cp1255", "WINDOWS-1255"), ("Hebrew", "iso8859_8", "ISO-8859-8")],
    "Arabic": [("Arabic", "cp1256", "WINDOWS-1256"), ("Arabic", "iso8859_6", "ISO-8859-6")],
    "Chinese (simplified)": [("Chinese simplified", "gbk", "GBK"), ("Chinese simplified", "gb18030", "GB18030")],
    "Chinese (traditional)": [("Chinese traditional", "big5", "BIG5")],
    "Japanese": [("Japanese", "cp932", "SHIFT_JIS"), ("Japanese", "euc_jp", "EUC-JP")],
    "Korean": [("Korean", "euc_kr", "EUC-KR"), ("Korean", "cp949", "CP949")],
    "Thai": [("Thai", "cp874", "WINDOWS-874"), ("Thai", "tis_620", "TIS-620")],
    "Vietnamese": [("Vietnamese", "cp1258", "WINDOWS-1258")],
}

# Every language also in these forms: (family, Python codec, mark, iconv name).
UNICODE_FORMS = [
    ("UTF-8", "utf-8", b"", "UTF-8"),
    ("UTF-8 with a mark", "utf-8", b"\xef\xbb\xbf", "UTF-8"),
    ("UTF-16 with a mark", "utf-16-le", b"\xff\xfe", "UTF-16"),
    ("UTF-16 with a mark", "utf-16-be", b"\xfe\xff", "UTF-16"),
    ("UTF-16 without a mark", "utf-16-le", b"", "UTF-16LE"),
    ("UTF-16 without a mark", "utf-16-be", b"", "UTF-16BE"),
]

FORMATS = ["srt", "ass", "microdvd", "sami"]
EXTENSIONS = {"srt": "srt", "ass": "ass", "microdvd": "sub", "sami": "smi"}


def entries(language):
    """The text of each entry as the tool prints it: the lines joined by LF."""
    first, second, third = SENTENCES[language]
    return [first, second + "\n" + third]


def srt(texts):
    blocks = [f"{i + 1}\r\n00:00:0{2 * i + 1},000 --> 00:00:0{2 * i + 2},500\r\n" + t.replace("\n", "\r\n") + "\r\n"
              for i, t in enumerate(texts)]
    return "\r\n".join(blocks)


def ass(texts):
    head = ("[Script Info]\nScriptType: v4.00+\nPlayResX: 1280\nPlayResY: 720\n\n[V4+ Styles]\n"
            "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
            "Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, "
            "MarginL, MarginR, MarginV, Encoding\n"
            "Style: Default,Sans,48,&H00FFFFFF,&H000000FF,&H00000000,&H80000000,0,0,0,0,100,100,0,0,1,2,1,2,"
            "40,40,30,1\n\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n")
    lines = [f"Dialogue: 0,0:00:0{2 * i + 1}.00,0:00:0{2 * i + 2}.50,Default,,0,0,0,," + t.replace("\n", "\\N")
             for i, t in enumerate(texts)]
    return head + "\n".join(lines) + "\n"


def microdvd(texts):
    return "".join(f"{{{50 * i + 25}}}{{{50 * i + 62}}}" + t.replace("\n", "|") + "\n" for i, t in enumerate(texts))


def sami(texts):
    body = "".join(f"<SYNC Start={2000 * i + 1000}><P Class=ENCC>" + t.replace("\n", "<br>") + "\n"
                   for i, t in enumerate(texts))
    return ("<SAMI>\n<HEAD>\n<STYLE TYPE=\"text/css\"><!--\n.ENCC { Name: Subtitles; }\n--></STYLE>\n</HEAD>\n"
            "<BODY>\n" + body + "</BODY>\n</SAMI>\n")


WRITERS = {"srt": srt, "ass": ass, "microdvd": microdvd, "sami": sami}


def encode_cp1258(text):
    """Windows-1258 holds few precomposed Vietnamese letters: the others are a
    letter it holds followed by a combining tone mark, as Vietnamese files in
    this page are written."""
    out = bytearray()
    for ch in unicodedata.normalize("NFC", text):
        try:
            out += ch.encode("cp1258")
            continue
        except UnicodeEncodeError:
            pass
        letter, *marks = unicodedata.normalize("NFD", ch)
        # The letter with one of its marks composed, the others after it.
        for i, mark in enumerate(marks):
            try:
                out += (unicodedata.normalize("NFC", letter + mark) + "".join(marks[:i] + marks[i + 1:])).encode("cp1258")
                break
            except UnicodeEncodeError:
                continue
        else:
            out += (letter + "".join(marks)).encode("cp1258")
    return bytes(out)


def encode(text, codec):
    return encode_cp1258(text) if codec == "cp1258" else text.encode(codec)


def files(directory):
    """Writes every file into directory; one dict per file: path, language,
    family, format, charset (the iconv name) and the entries' texts."""
    records = []
    for language in SENTENCES:
        texts = entries(language)
        forms = [(family, codec, b"", name) for family, codec, name in CODE_PAGES[language]] + UNICODE_FORMS
        for family, codec, mark, name in forms:
            for fmt in FORMATS:
                stem = f"{language.split()[0].lower()}{'-' + language.split()[1][1:-1] if ' ' in language else ''}"
                tag = codec + ("-bom" if mark else "")
                path = os.path.join(directory, f"{stem}.{tag}.{EXTENSIONS[fmt]}")
                with open(path, "wb") as out:
                    out.write(mark + encode(WRITERS[fmt](texts), codec))
                records.append({"path": path, "language": language, "family": family, "format": fmt,
                                "charset": name, "texts": texts})
    return records


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    os.makedirs(sys.argv[1], exist_ok=True)
    print(f"{len(files(sys.argv[1]))} files in {sys.argv[1]}")


if __name__ == "__main__":
    main()
