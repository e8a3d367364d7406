#!/usr/bin/env python3
"""Turns an autoplay report (soulhands --autoplay --levels N --runs K --report FILE) into a short
Markdown table per level, for designers tuning the levels.

    python3 tools/balance/balance.py report.json [--title TEXT] > table.md

The table comes from the report's "summary" (each level over every run); a report without one
(from before runs were summed up) is summed up here from its "levels" in the same way. A file that
isn't such a report is refused with one line naming it, exit 2.
"""
import argparse
import json
import statistics
import sys


class ReportError(Exception):
    pass


def summarise(levels):
    """The game's own summary of per-level attempts: one entry per level number."""
    by_level = {}
    for entry in levels:
        by_level.setdefault(int(entry["level"]), []).append(entry)
    summary = []
    for number in sorted(by_level):
        attempts = by_level[number]
        wins = sum(1 for a in attempts if a["result"] == "won")
        summary.append({
            "level": number,
            "attempts": len(attempts),
            "wins": wins,
            "win_rate": wins / len(attempts),
            "median_seconds": statistics.median(float(a["seconds"]) for a in attempts),
            "kills": sum(int(a["kills"]) for a in attempts) / len(attempts),
            "coins": sum(int(a["coins"]) for a in attempts) / len(attempts),
        })
    return summary


def load(path):
    try:
        with open(path, encoding="utf-8") as f:
            report = json.load(f)
    except OSError as e:
        raise ReportError(f"{path}: can't be read: {e.strerror}")
    except json.JSONDecodeError as e:
        raise ReportError(f"{path}: not JSON: {e.msg} at line {e.lineno}")
    if not isinstance(report, dict) or not isinstance(report.get("levels"), list):
        raise ReportError(f"{path}: not an autoplay report (no \"levels\" list)")
    try:
        summary = report.get("summary")
        if summary is None:
            summary = summarise(report["levels"])
        runs = max((int(level.get("run", 1)) for level in report["levels"]), default=0)
        for row in summary:
            for field in ("level", "attempts", "wins", "win_rate", "median_seconds", "kills", "coins"):
                if not isinstance(row.get(field), (int, float)):
                    raise ReportError(f"{path}: summary of level {row.get('level', '?')}: "
                                      f"\"{field}\" is missing or not a number")
    except (KeyError, TypeError, ValueError, AttributeError) as e:
        raise ReportError(f"{path}: a level entry is malformed: {e}")
    return summary, runs


def table(summary, runs, title=None):
    lines = []
    if title:
        lines += [f"## {title}", ""]
    lines.append(f"{runs} run{'s' if runs != 1 else ''}, every attempt counted (a lost level played again "
                 "is a second attempt).")
    lines.append("")
    lines.append("| Level | Attempts | Win rate | Median seconds | Kills | Coins |")
    lines.append("|---|---|---|---|---|---|")
    for row in summary:
        lines.append(f"| {row['level']} | {row['attempts']} | {round(row['win_rate'] * 100)} % "
                     f"({row['wins']}/{row['attempts']}) | {row['median_seconds']:.0f} | {row['kills']:.1f} | "
                     f"{row['coins']:.1f} |")
    return "\n".join(lines) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(description="Markdown balance table from an autoplay report")
    parser.add_argument("report")
    parser.add_argument("--title", help="a heading above the table")
    args = parser.parse_args(argv)
    try:
        summary, runs = load(args.report)
    except ReportError as e:
        print(f"balance: {e}", file=sys.stderr)
        return 2
    sys.stdout.write(table(summary, runs, args.title))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
