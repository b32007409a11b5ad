#!/usr/bin/env python3
"""Makes the manual pages and tsumugi-cli's bash completion at build time.

The manual pages come from small Markdown files (packaging/man/*.md); in them the line
@USAGE@ stands for tsumugi-cli's usage lines and @COMMON@ for its common options, both read
from `tsumugi-cli --help`, so the pages and the completion follow the program's own help.

  make_docs.py man SOURCE.md OUTPUT.1.gz --version V --changelog FILE [--cli PATH]
  make_docs.py completion OUTPUT --cli PATH
  make_docs.py gzip INPUT OUTPUT.gz

Compressed files carry no time stamp or name, so the same sources give the same bytes.
"""
import argparse
import email.utils
import gzip
import re
import subprocess
import sys


def help_text(cli):
    result = subprocess.run([cli, "--help"], check=True, capture_output=True)
    return result.stdout.decode("utf-8")


def usage_lines(text):
    return [line.strip()[len("tsumugi-cli "):] for line in text.splitlines()
            if line.strip().startswith("tsumugi-cli ")]


def common_options(text):
    for line in text.splitlines():
        if line.startswith("common options:"):
            return [o.strip() for o in line.split(":", 1)[1].split(",") if o.strip()]
    return []


# --- roff --------------------------------------------------------------------------------

def roff_escape(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    # A leading dot or quote would be read as a request.
    if text.startswith((".", "'")):
        text = "\\&" + text
    return text


def roff_inline(text):
    """`code` in bold, *word* in italics, the rest escaped."""
    out = []
    for part in re.split(r"(`[^`]*`|\*[^*\s][^*]*\*)", text):
        if part.startswith("`") and part.endswith("`") and len(part) >= 2:
            out.append("\\fB" + roff_escape(part[1:-1]) + "\\fR")
        elif part.startswith("*") and part.endswith("*") and len(part) >= 2:
            out.append("\\fI" + roff_escape(part[1:-1]) + "\\fR")
        else:
            out.append(roff_escape(part))
    result = "".join(out)
    return "\\&" + result if result.startswith((".", "'")) else result


def synopsis_line(usage):
    """One usage line: the command in bold, option names in bold, placeholders in italics."""
    words = []
    for token in re.split(r"(\s+)", usage):
        if not token or token.isspace():
            words.append(token)
            continue
        pieces = re.split(r"([\[\]()|])", token)
        marked = []
        for piece in pieces:
            if piece in ("[", "]", "(", ")", "|", ""):
                marked.append(piece)
            elif re.fullmatch(r"[A-Z][A-Z0-9_\-,:;/.…]*", piece):
                marked.append("\\fI" + roff_escape(piece) + "\\fR")
            else:
                marked.append("\\fB" + roff_escape(piece) + "\\fR")
        words.append("".join(marked))
    return "".join(words).strip()


def markdown_to_man(source, version, date, cli_help):
    lines = source.splitlines()
    title = re.fullmatch(r"#\s+(\S+)\((\d)\)\s+--\s+(.*)", lines[0].strip())
    if not title:
        sys.exit("the first line must read: # name(section) -- summary")
    name, section, summary = title.groups()
    out = [
        '.TH "%s" "%s" "%s" "Tsumugi %s" "Tsumugi"' % (name.upper(), section, date, version),
        # Left-aligned, no hyphenation: Japanese lines have no blanks to stretch.
        ".ad l",
        ".nh",
        ".SH NAME",
        "%s \\- %s" % (roff_escape(name), roff_escape(summary)),
    ]
    in_list = False
    paragraph = []

    def flush():
        nonlocal paragraph
        if paragraph:
            out.append(".PP")
            out.extend(roff_inline(line) for line in paragraph)
            paragraph = []

    for raw in lines[1:]:
        line = raw.rstrip()
        if line.startswith("## "):
            flush()
            in_list = False
            out.append(".SH " + roff_escape(line[3:].strip().upper()))
        elif line == "@USAGE@":
            flush()
            for usage in usage_lines(cli_help or ""):
                # A note after two blanks, in parentheses, is plain text.
                usage, _, note = usage.partition("  (")
                out.append(".PP")
                out.append("\\fBtsumugi\\-cli\\fR " + synopsis_line(usage))
                if note:
                    out.append(".br")
                    # A break point after each bar of a long list of choices.
                    out.append(roff_escape("(" + note).replace("|", "|\\:"))
        elif line == "@COMMON@":
            flush()
            out.append(".PP")
            out.append("\n.br\n".join(synopsis_line(option) for option in common_options(cli_help or "")))
        elif line.startswith("- "):
            flush()
            in_list = True
            out.append(".IP \\(bu 2")
            out.append(roff_inline(line[2:].strip()))
        elif re.match(r"^`.*?\s::\s", line):
            # `term` :: text, a tagged paragraph
            flush()
            term, text = line.split("::", 1)
            out.append(".TP")
            out.append(roff_inline(term.strip()))
            out.append(roff_inline(text.strip()))
        elif not line.strip():
            flush()
            in_list = False
        elif in_list and raw.startswith("  "):
            out.append(roff_inline(line.strip()))
        else:
            paragraph.append(line.strip())
    flush()
    return "\n".join(out) + "\n"


# --- bash completion ---------------------------------------------------------------------

FILE_ARGUMENTS = {"FILE", "DOC", "CSV"}
DIR_ARGUMENTS = {"DIR"}


def completion_script(text):
    usages = usage_lines(text)
    commands = []
    subcommands = {}  # command -> [subcommand]
    options = {}  # "command" or "command sub" -> set of options
    takes_value = {}  # option -> FILE, DIR or other placeholder

    def note_options(key, words):
        found = options.setdefault(key, set())
        tokens = re.findall(r"--[a-z][a-z0-9\-]*(?:\s+[A-Z][A-Z0-9_\-,:;/.…\[\]]*)?", words)
        for token in tokens:
            parts = token.split()
            found.add(parts[0])
            if len(parts) > 1:
                takes_value[parts[0]] = parts[1].strip("[]")

    for usage in usages:
        words = usage.split()
        command = words[0]
        if command not in commands:
            commands.append(command)
        rest = usage[len(command):]
        second = words[1] if len(words) > 1 else ""
        if re.fullmatch(r"[a-z]+(\|[a-z]+)+", second):
            # report purchase|result DOC ...
            subs = second.split("|")
            subcommands.setdefault(command, []).extend(s for s in subs if s not in subcommands.get(command, []))
            note_options(command, rest)
        elif "|" in rest and re.match(r"\s*[a-z]+", rest) and not rest.strip().startswith(("DOC", "(")) \
                and " | " in rest:
            # db list | add ... | change ...
            for alternative in rest.split("|"):
                sub = alternative.split()
                if sub and re.fullmatch(r"[a-z]+", sub[0]):
                    subcommands.setdefault(command, []).append(sub[0])
                    note_options(command + " " + sub[0], alternative)
        elif re.fullmatch(r"[a-z]+", second):
            subcommands.setdefault(command, []).append(second)
            note_options(command + " " + second, rest)
        else:
            note_options(command, rest)

    common = []
    for option in common_options(text):
        parts = option.split()
        common.append(parts[0])
        if len(parts) > 1:
            takes_value[parts[0]] = parts[1]

    def words(items):
        return " ".join(sorted(set(items)))

    out = [
        "# bash completion for tsumugi-cli (made from its --help)",
        "_tsumugi_cli()",
        "{",
        "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}",
        "    local command=${COMP_WORDS[1]} sub=${COMP_WORDS[2]} options",
        "    COMPREPLY=()",
        "    case $prev in",
    ]
    file_options = sorted(o for o, v in takes_value.items() if v in FILE_ARGUMENTS)
    dir_options = sorted(o for o, v in takes_value.items() if v in DIR_ARGUMENTS)
    value_options = sorted(o for o, v in takes_value.items()
                           if v not in FILE_ARGUMENTS and v not in DIR_ARGUMENTS)
    if file_options:
        out += ["        %s)" % "|".join(file_options),
                "            compopt -o filenames 2>/dev/null",
                '            COMPREPLY=($(compgen -f -- "$cur"))',
                "            return ;;"]
    if dir_options:
        out += ["        %s)" % "|".join(dir_options),
                "            compopt -o filenames 2>/dev/null",
                '            COMPREPLY=($(compgen -d -- "$cur"))',
                "            return ;;"]
    if value_options:
        out += ["        %s)" % "|".join(value_options),
                "            return ;;"]
    out += ["    esac",
            "    if [ \"$COMP_CWORD\" -eq 1 ]; then",
            '        COMPREPLY=($(compgen -W "%s --help" -- "$cur"))' % words(commands),
            "        return",
            "    fi",
            "    case $command in"]
    for command in commands:
        subs = subcommands.get(command, [])
        out.append("        %s)" % command)
        if subs:
            out += ["            if [ \"$COMP_CWORD\" -eq 2 ]; then",
                    '                COMPREPLY=($(compgen -W "%s" -- "$cur"))' % words(subs),
                    "                return",
                    "            fi"]
            per_sub = [s for s in subs if options.get(command + " " + s)]
            if per_sub:
                out.append("            case $sub in")
                for sub in sorted(set(per_sub)):
                    out.append('                %s) options="%s" ;;'
                               % (sub, words(options[command + " " + sub] | options.get(command, set()))))
                out.append('                *) options="%s" ;;' % words(options.get(command, set())))
                out.append("            esac ;;")
            else:
                out.append('            options="%s" ;;' % words(options.get(command, set())))
        else:
            out.append('            options="%s" ;;' % words(options.get(command, set())))
    out += ["    esac",
            "    if [[ $cur == -* ]]; then",
            '        COMPREPLY=($(compgen -W "$options %s" -- "$cur"))' % words(common),
            "        return",
            "    fi",
            "    compopt -o filenames 2>/dev/null",
            '    COMPREPLY=($(compgen -f -- "$cur"))',
            "}",
            "complete -F _tsumugi_cli tsumugi-cli",
            ""]
    return "\n".join(out)


def write(path, data):
    if path.endswith(".gz"):
        with open(path, "wb") as raw, gzip.GzipFile(filename="", mode="wb", fileobj=raw,
                                                    compresslevel=9, mtime=0) as f:
            f.write(data)
    else:
        with open(path, "wb") as f:
            f.write(data)


def changelog_date(path):
    """The date of the changelog's latest entry, YYYY-MM-DD."""
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith(" -- "):
                return email.utils.parsedate_to_datetime(line.split("  ", 1)[1].strip()).strftime("%Y-%m-%d")
    sys.exit("no dated entry in " + path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kind", choices=["man", "completion", "gzip"])
    parser.add_argument("paths", nargs="+")
    parser.add_argument("--cli")
    parser.add_argument("--version", default="")
    parser.add_argument("--changelog")
    args = parser.parse_args()
    cli_help = help_text(args.cli) if args.cli else None
    if args.kind == "man":
        source, output = args.paths
        with open(source, encoding="utf-8") as f:
            page = markdown_to_man(f.read(), args.version, changelog_date(args.changelog), cli_help)
        write(output, page.encode("utf-8"))
    elif args.kind == "gzip":
        source, output = args.paths
        with open(source, "rb") as f:
            write(output, f.read())
    else:
        (output,) = args.paths
        if cli_help is None:
            sys.exit("completion needs --cli")
        write(output, completion_script(cli_help).encode("utf-8"))


if __name__ == "__main__":
    main()
