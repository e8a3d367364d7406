"""The balance tool on a small report: its table, the same table from a report without a summary,
and one line (exit 2) for files that aren't reports."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(HERE, "..", "..", "..", "tools", "balance", "balance.py")
FIXTURE = os.path.join(HERE, "fixtures", "report.json")

EXPECTED = """## Built levels

2 runs, every attempt counted (a lost level played again is a second attempt).

| Level | Attempts | Win rate | Median seconds | Kills | Coins |
|---|---|---|---|---|---|
| 1 | 2 | 100 % (2/2) | 70 | 6.0 | 12.0 |
| 2 | 2 | 50 % (1/2) | 55 | 9.0 | 13.0 |
"""


def run(*args):
    return subprocess.run([sys.executable, TOOL, *args], capture_output=True, text=True)


class BalanceTool(unittest.TestCase):
    def test_the_report_becomes_one_row_per_level(self):
        done = run(FIXTURE, "--title", "Built levels")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout, EXPECTED)

    def test_a_report_without_its_summary_is_summed_up_the_same_way(self):
        with open(FIXTURE, encoding="utf-8") as f:
            report = json.load(f)
        del report["summary"]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "old.json")
            with open(path, "w", encoding="utf-8") as f:
                json.dump(report, f)
            done = run(path, "--title", "Built levels")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout, EXPECTED)

    def test_what_isnt_a_report_is_refused_in_one_line(self):
        cases = {
            "broken.json": '{"levels": [',
            "foreign.json": '{"scenes": []}',
            "entry.json": '{"levels": [{"level": 1}]}',
            "summary.json": '{"levels": [], "summary": [{"level": 1, "attempts": "two"}]}',
        }
        with tempfile.TemporaryDirectory() as folder:
            for name, text in cases.items():
                path = os.path.join(folder, name)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
                done = run(path)
                with self.subTest(name):
                    self.assertEqual(done.returncode, 2)
                    self.assertEqual(done.stdout, "")
                    self.assertEqual(len(done.stderr.strip().splitlines()), 1, done.stderr)
                    self.assertIn(name, done.stderr)
            done = run(os.path.join(folder, "missing.json"))
            self.assertEqual(done.returncode, 2)
            self.assertIn("missing.json", done.stderr)


if __name__ == "__main__":
    unittest.main()
