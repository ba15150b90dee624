#!/usr/bin/env python3
"""The lessons as sheets to print on A4:
    worksheets.py TEACHING_DIR OUT_DIR
For each lesson-N-*.md (English) and lesson-N-*.ru.md (Russian) in TEACHING_DIR, writes to OUT_DIR
    lesson-N-*.pdf, lesson-N-*.ru.pdf                   the student's sheet: goals, steps, questions
    lesson-N-*.answers.pdf, lesson-N-*.answers.ru.pdf   the teacher's: the same, then the answers
taking the answers from TEACHING_DIR/answers/ (the same file names)."""
import pathlib
import re
import sys

import markdown
import weasyprint

HERE = pathlib.Path(__file__).resolve().parent

# The line a student writes their name on, in the sheet's language.
NAME_LINE = {
    "en": "Name: ______________________________   Date: ______________",
    "ru": "Фамилия, имя: ______________________________   Дата: ______________",
}


def to_html(text):
    body = markdown.markdown(text, extensions=["tables", "fenced_code", "sane_lists"])
    # The line of links under the title ("In Russian · all lessons") leads nowhere on paper.
    body = re.sub(r"(</h1>\s*)<p>(?:<a [^>]*>[^<]*</a>[\s·]*)+</p>", r"\1", body, count=1)
    # The questions get room under each for a written answer.
    return re.sub(r"(<h2>(?:Questions|Вопросы)</h2>\s*)<ol>", r'\1<ol class="questions">', body)


def write_pdf(html, language, base, out):
    page = f'<!DOCTYPE html><html lang="{language}"><head><meta charset="utf-8"></head><body>{html}</body></html>'
    weasyprint.HTML(string=page, base_url=str(base) + "/").write_pdf(
        str(out), stylesheets=[weasyprint.CSS(filename=str(HERE / "worksheets.css"))])


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    teaching, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    lessons = sorted(teaching.glob("lesson-*.md"))
    if not lessons:
        sys.exit(f"worksheets: no lesson-*.md in {teaching}")
    for lesson in lessons:
        language = "ru" if lesson.name.endswith(".ru.md") else "en"
        answers = teaching / "answers" / lesson.name
        if not answers.is_file():
            sys.exit(f"worksheets: {lesson} has no answers in {answers}")
        stem = lesson.name[: -len(".ru.md")] if language == "ru" else lesson.stem
        suffix = ".ru.pdf" if language == "ru" else ".pdf"
        sheet = to_html(lesson.read_text(encoding="utf-8"))
        student = re.sub(r"(</h1>)", rf'\1<p class="name">{NAME_LINE[language]}</p>', sheet, count=1)
        write_pdf(student, language, teaching, out / (stem + suffix))
        key = '<div class="answers">' + to_html(answers.read_text(encoding="utf-8")) + "</div>"
        write_pdf(sheet + key, language, teaching, out / (stem + ".answers" + suffix))
        print(f"{out / (stem + suffix)}, {out / (stem + '.answers' + suffix)}")


if __name__ == "__main__":
    main()
