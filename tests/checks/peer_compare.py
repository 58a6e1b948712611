#!/usr/bin/env python3
"""Compares Velmora's record checks with python-stdnum on generated numbers.

Usage: peer_compare.py CHECK_DRIVER [SEED]

Generates a few thousand valid and mutated VAT numbers, tax codes, card
numbers and IBANs, runs them through the program's checks (the check_driver
tool: one "kind value" line in, one "kind OUTCOME[ detail]" line out) and
through stdnum, and reports every disagreement. A disagreement is accepted
only when one of the differences listed below explains it; any other one
fails the run. Exits 77 (skipped) when stdnum is not installed.
"""

import os
import random
import subprocess
import sys

SKIP = 77

try:
    from stdnum import iban, luhn
    from stdnum.iso7064 import mod_97_10
    from stdnum.it import codicefiscale, iva
except ImportError as error:
    print("SKIP: python3-stdnum is not installed (%s); the checks were not compared with it" % error)
    sys.exit(SKIP)

DIGITS = "0123456789"
LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
SIGNS = ":;<=>?@"  # the seven characters between "9" and "A"

# The office codes of the program's VAT office table.
OFFICES = ["%03d" % n for n in range(1, 103)] + ["120", "121"]
# The office codes stdnum accepts.
PEER_OFFICES = set("%03d" % n for n in range(1, 101)) | {"120", "121", "888", "999"}


# ---------------------------------------------------------------------------
# Generators


def digits(rng, n):
    return "".join(rng.choice(DIGITS) for _ in range(n))


def with_luhn(body):
    return body + luhn.calc_check_digit(body)


def change_one(rng, text, alphabet=DIGITS, positions=None):
    positions = positions if positions is not None else range(len(text))
    i = rng.choice(list(positions))
    other = rng.choice([c for c in alphabet if c != text[i]])
    return text[:i] + other + text[i + 1:]


def swap_adjacent(rng, text):
    i = rng.randrange(len(text) - 1)
    return text[:i] + text[i + 1] + text[i] + text[i + 2:]


def insert_at(rng, text, piece):
    i = rng.randrange(1, len(text))
    return text[:i] + piece + text[i:]


def lower_some(rng, text):
    return "".join(c.lower() if rng.random() < 0.5 else c for c in text)


def piva_cases(rng):
    cases = ["00000000000", "", "1" * 11]
    for _ in range(900):
        company = "0000000" if rng.random() < 0.03 else digits(rng, 7)
        office = rng.choice(OFFICES) if rng.random() < 0.7 else digits(rng, 3)
        if rng.random() < 0.05:
            office = rng.choice(["000", "103", "119", "888", "999"])
        valid = with_luhn(company + office)
        cases.append(valid)
        roll = rng.random()
        if roll < 0.35:
            cases.append(change_one(rng, valid))
        elif roll < 0.5:
            cases.append(swap_adjacent(rng, valid))
        elif roll < 0.6:
            cases.append(valid[:rng.randrange(11)])
        elif roll < 0.65:
            cases.append(valid + rng.choice(DIGITS))
        elif roll < 0.7:
            cases.append(rng.choice(["IT", "it"]) + valid)
        elif roll < 0.78:
            cases.append(insert_at(rng, valid, rng.choice([" ", "-", ":"])))
        elif roll < 0.84:
            cases.append(change_one(rng, valid, alphabet="ABCXYZ- "))
        elif roll < 0.9:
            cases.append(rng.choice([" ", "  "]) + valid)
    return cases


def cf_body(rng):
    """Fifteen characters in the form of a personal tax code, birth day 1 to 28."""
    day = rng.randrange(1, 29) + (40 if rng.random() < 0.5 else 0)
    return ("".join(rng.choice(LETTERS) for _ in range(6)) + digits(rng, 2)
            + rng.choice("ABCDEHLMPRST") + "%02d" % day + rng.choice(LETTERS) + digits(rng, 3))


def omocode(rng, body):
    """Replaces some digits by the letters that stand for them (omocodia)."""
    out = list(body)
    for i in rng.sample([6, 7, 9, 10, 12, 13, 14], rng.randrange(1, 4)):
        out[i] = "LMNPQRSTUV"[int(body[i])] if body[i].isdigit() else out[i]
    return "".join(out)


def cf_cases(rng):
    cases = ["", "RSSMRA85T10A562S", "rssmra85t10a562s"]
    for _ in range(900):
        body = cf_body(rng)
        if rng.random() < 0.15:
            body = omocode(rng, body)
        valid = body + codicefiscale.calc_check_digit(body)
        cases.append(valid)
        roll = rng.random()
        if roll < 0.25:
            cases.append(change_one(rng, valid, alphabet=DIGITS + LETTERS))
        elif roll < 0.32:
            cases.append(valid[:15] + rng.choice(DIGITS))
        elif roll < 0.42:
            cases.append(lower_some(rng, valid))
        elif roll < 0.5:
            cases.append(insert_at(rng, valid, rng.choice([" ", "-"])))
        elif roll < 0.55:
            cases.append(change_one(rng, valid, alphabet=" .,/àé", positions=range(15)))
        elif roll < 0.62:
            # a sign inside, the check letter made right for it
            code = change_one(rng, body, alphabet=SIGNS)
            cases.append(code + sign_free_check_letter(code))
        elif roll < 0.7:
            # a letter where a digit belongs (or the other way), the check letter made right
            code = change_one(rng, body, alphabet=DIGITS + LETTERS, positions=[0, 6, 8, 9, 12])
            cases.append(code + codicefiscale.calc_check_digit(code))
        elif roll < 0.75:
            cases.append(valid[:15] if rng.random() < 0.5 else valid + "X")
        elif roll < 0.8:
            cases.append(with_luhn(digits(rng, 10)))
    return cases


CARD_PREFIXES = ["30", "31", "32", "33", "34", "35", "36", "37", "38", "39", "4", "5", "6",
                 "0", "1", "2", "7", "8", "9"]


def card_cases(rng):
    cases = ["", "0", "   ", "4"]
    for _ in range(900):
        length = rng.randrange(2, 26)
        prefix = rng.choice(CARD_PREFIXES)[:length - 1]
        body = prefix + digits(rng, length - 1 - len(prefix))
        valid = with_luhn(body)
        cases.append(valid)
        roll = rng.random()
        if roll < 0.3:
            cases.append(change_one(rng, valid))
        elif roll < 0.4:
            cases.append(swap_adjacent(rng, valid))
        elif roll < 0.55:
            sep = rng.choice([" ", "-"])
            cases.append(sep.join(valid[i:i + 4] for i in range(0, len(valid), 4)))
        elif roll < 0.6:
            cases.append(" " + valid)
    return cases


def iban_with(cc, bban):
    return cc + iban.calc_check_digits(cc + "00" + bban) + bban


def alnum(rng, n):
    return "".join(rng.choice(DIGITS + LETTERS) for _ in range(n))


def italian_bban(rng):
    return rng.choice(LETTERS) + digits(rng, 10) + alnum(rng, 12)


def other_iban(rng):
    cc, make = rng.choice([
        ("FR", lambda: digits(rng, 10) + alnum(rng, 11) + digits(rng, 2)),
        ("MC", lambda: digits(rng, 10) + alnum(rng, 11) + digits(rng, 2)),
        ("SM", lambda: italian_bban(rng)),
        ("DE", lambda: digits(rng, 18)),
        ("GB", lambda: "".join(rng.choice(LETTERS) for _ in range(4)) + digits(rng, 14)),
        ("IS", lambda: digits(rng, 22)),
        ("GI", lambda: "".join(rng.choice(LETTERS) for _ in range(4)) + alnum(rng, 15)),
    ])
    return iban_with(cc, make())


def iban_cases(rng):
    cases = ["", "IT60X0542811101000000123456", "it60x0542811101000000123456"]
    for _ in range(900):
        kind = rng.random()
        if kind < 0.65:
            valid = iban_with("IT", italian_bban(rng))
        elif kind < 0.7:
            valid = iban_with("IT", alnum(rng, 23))  # right check digits, any account part
        else:
            valid = other_iban(rng)
        cases.append(valid)
        roll = rng.random()
        if roll < 0.3:
            cases.append(change_one(rng, valid, positions=[i for i, c in enumerate(valid) if c.isdigit()]))
        elif roll < 0.4:
            cases.append(swap_adjacent(rng, valid))
        elif roll < 0.5:
            cases.append(lower_some(rng, valid))
        elif roll < 0.58:
            cases.append(" ".join(valid[i:i + 4] for i in range(0, len(valid), 4)))
        elif roll < 0.64:
            cases.append(insert_at(rng, valid, " "))
        elif roll < 0.7:
            cases.append(rng.choice(["IBAN", "iban", "Iban"]) + valid[:23])
        elif roll < 0.74:
            cases.append(valid[:10] + rng.choice(["IBAN", "iban"]) + valid[10:23])
        elif roll < 0.8:
            cases.append(change_one(rng, valid, alphabet="-./è!", positions=range(4, len(valid))))
        elif roll < 0.85:
            cases.append("  " + valid + " ")
    return cases


# ---------------------------------------------------------------------------
# The intended differences. Each takes the case and both answers and tells
# whether it explains the disagreement; the peer's own functions decide.


def sign_free_check_letter(code15):
    """stdnum's check letter with the seven signs counted 0: a sign in an odd
    position is replaced by "B" and one in an even position by "0", the
    characters that stdnum's tables value 0 there."""
    plain = "".join(("B" if i % 2 == 0 else "0") if c in SIGNS else c for i, c in enumerate(code15))
    return codicefiscale.calc_check_digit(plain)


def upper_ascii(text):
    return "".join(c.upper() if "a" <= c <= "z" else c for c in text)


def card_type(trimmed):
    """The card types the program names, by the first one or two characters."""
    first, two = trimmed[:1], trimmed[:2]
    if two in ("30", "36", "38"):
        return "Diner's Club / Carte Blanche"
    if two in ("34", "37"):
        return "American Express"
    if two in ("31", "33", "35"):
        return "JCB"
    return {"4": "Visa", "5": "MasterCard", "6": "Discover"}.get(first)


def first_twenty_digits(value):
    return "".join(c for c in value[:20] if c in DIGITS)


def luhn_peer(value):
    return luhn.is_valid("".join(c for c in value if c not in " -"))


PIVA_DIFFERENCES = [
    ("zero company number",
     "the VAT check tests the check digit only: eleven zeros and any number whose first seven "
     "digits are zeros pass it; stdnum refuses a company number of zeros",
     lambda v, ours, peer: ours.startswith("VALIDO") and not peer and v[:7] == "0000000" and luhn.is_valid(v)),
    ("office code outside stdnum's list",
     "the check digit decides the verdict; an office code that names no office gives VALIDO without "
     "an office (101 and 102 name Bologna 2 and Napoli 2); stdnum refuses codes outside 001-100, 120, "
     "121, 888 and 999",
     lambda v, ours, peer: ours.startswith("VALIDO") and not peer and v.isdigit() and len(v) == 11
     and luhn.is_valid(v) and v[7:10] not in PEER_OFFICES),
    ("separators and country prefix",
     "stdnum removes blanks, dashes, colons and a leading IT; the window takes its eleven characters "
     "as they stand (its key filter lets only digits be typed)",
     lambda v, ours, peer: peer and not ours.startswith("VALIDO") and v != iva.compact(v)),
]

CF_DIFFERENCES = [
    ("check character only",
     "the tax-code check tests only the check character: a letter where a digit belongs, a birth date "
     "that does not exist and the seven signs between 9 and A (worth 0) are not examined; stdnum "
     "also checks the pattern and the birth date",
     lambda v, ours, peer: ours == "VALIDO" and not peer and len(v) == 16
     and all(c in DIGITS + LETTERS + SIGNS for c in upper_ascii(v))
     and sign_free_check_letter(upper_ascii(v)[:15]) == upper_ascii(v)[15]),
    ("separators",
     "stdnum removes blanks, dashes and colons; the window counts every character toward the sixteen",
     lambda v, ours, peer: peer and ours != "VALIDO" and v != codicefiscale.compact(v)),
    ("VAT number as tax code",
     "stdnum takes an eleven-digit VAT number as a tax code; the cards send a tax code of digits "
     "only to the VAT check, and the tax-code window asks for sixteen characters",
     lambda v, ours, peer: peer and ours == "FORMA" and len(codicefiscale.compact(v)) == 11),
]


def card_explained_by_twenty(v, ours, peer):
    d = first_twenty_digits(v)
    expected = luhn.is_valid(d) if d else False
    expected = expected and card_type(v.strip(" ")) is not None
    return len(v) > 20 and (ours.startswith("VALIDO")) == expected


CARTA_DIFFERENCES = [
    ("card types",
     "a number that passes the Luhn check is VALIDO only when its first digits name one of the "
     "program's card types (3 with 0, 1, 3, 4, 5, 6, 7 or 8, then 4, 5, 6); any other is ERRATO",
     lambda v, ours, peer: peer and ours == "ERRATO" and card_type(v.strip(" ")) is None),
    ("first twenty characters",
     "the card check reads the first twenty characters only",
     card_explained_by_twenty),
]

LUHN_DIFFERENCES = [
    ("result of a number beginning with 2",
     "the card check gives the first digit minus 2, so a valid number beginning with 2 gives 0, "
     "the result of a failed check",
     lambda v, ours, peer: peer and ours == "0" and first_twenty_digits(v)[:1] == "2"),
    ("first twenty characters",
     "the card check reads the first twenty characters only",
     lambda v, ours, peer: len(v) > 20 and (ours != "0") == (
         bool(first_twenty_digits(v)) and luhn.is_valid(first_twenty_digits(v))
         and first_twenty_digits(v)[0] != "2")),
]


def rearranged_without_word(v):
    s = upper_ascii(v).replace(" ", "")
    s = s.replace("IBAN", "", 1)
    return s[4:] + s[:4]


def mod97_peer(v):
    s = rearranged_without_word(v)
    return bool(s) and all(c in DIGITS + LETTERS for c in s) and mod_97_10.is_valid(s)


IBAN_DIFFERENCES = [
    ("27 characters",
     "the window asks for the 27 characters of an Italian IBAN, blanks inside counted; stdnum takes "
     "every country's length and removes blanks first",
     lambda v, ours, peer: peer and ours == "FORMA" and len(v.strip(" ")) != 27),
    ("the word IBAN",
     "the check drops the first \"IBAN\" in the text, in any case, and tests the rest",
     lambda v, ours, peer: "IBAN" in upper_ascii(v) and ours != "FORMA" and (ours == "VALIDO") == mod97_peer(v)),
    ("check digits only",
     "the check is the MOD 97-10 check alone; stdnum also checks the country's length and format",
     lambda v, ours, peer: ours == "VALIDO" and not peer and mod97_peer(v)),
    ("dashes and dots",
     "stdnum removes dashes and dots; the check keeps them, and a text holding them is ERRATO",
     lambda v, ours, peer: peer and ours == "ERRATO" and ("-" in v or "." in v)),
]


# ---------------------------------------------------------------------------


KINDS = {
    # kind: (generator, peer verdict, how our answer reads as valid, differences)
    "piva": (piva_cases, iva.is_valid, lambda a: a.startswith("VALIDO"), PIVA_DIFFERENCES),
    "cf": (cf_cases, codicefiscale.is_valid, lambda a: a == "VALIDO", CF_DIFFERENCES),
    "carta": (card_cases, luhn_peer, lambda a: a.startswith("VALIDO"), CARTA_DIFFERENCES),
    "luhn": (card_cases, luhn_peer, lambda a: a != "0", LUHN_DIFFERENCES),
    "iban": (iban_cases, iban.is_valid, lambda a: a == "VALIDO", IBAN_DIFFERENCES),
}


def run_driver(driver, lines):
    data = "".join("%s %s\n" % (kind, value) for kind, value in lines).encode("utf-8")
    result = subprocess.run([driver], input=data, stdout=subprocess.PIPE, check=True)
    answers = result.stdout.decode("utf-8").split("\n")[:-1]
    if len(answers) != len(lines):
        raise SystemExit("FAIL: the driver answered %d lines for %d cases" % (len(answers), len(lines)))
    out = []
    for (kind, _), answer in zip(lines, answers):
        head, _, rest = answer.partition(" ")
        if head != kind:
            raise SystemExit("FAIL: answer %r does not follow case kind %r" % (answer, kind))
        out.append(rest)
    return out


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    driver = sys.argv[1]
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else int(os.environ.get("VELMORA_PEER_SEED", "20261212"))
    rng = random.Random(seed)

    lines = []
    for kind, (generate, _, _, _) in KINDS.items():
        for value in generate(rng):
            if "\n" not in value:
                lines.append((kind, value))
    answers = run_driver(driver, lines)

    unexplained = []
    intended = {}
    agreed = 0
    for (kind, value), ours in zip(lines, answers):
        _, peer_check, ours_valid, differences = KINDS[kind]
        peer = bool(peer_check(value))
        if kind == "carta" and ours.startswith("VALIDO ") and ours[len("VALIDO "):] != card_type(value.strip(" ")):
            unexplained.append((kind, value, ours, peer, "card type named"))
            continue
        if ours_valid(ours) == peer:
            agreed += 1
            continue
        for name, _, explains in differences:
            if explains(value, ours, peer):
                intended.setdefault((kind, name), []).append((value, ours, peer))
                break
        else:
            unexplained.append((kind, value, ours, peer, ""))

    print("Compared %d cases with stdnum (seed %d): %d agree, %d intended differences, %d unexplained"
          % (len(lines), seed, agreed, sum(len(v) for v in intended.values()), len(unexplained)))
    for kind, (_, _, _, differences) in KINDS.items():
        for name, why, _ in differences:
            found = intended.get((kind, name), [])
            if found:
                value, ours, peer = found[0]
                print("  intended [%s] %s: %d, e.g. %r -> ours %s, stdnum %s\n      %s"
                      % (kind, name, len(found), value, ours, "valid" if peer else "invalid", why))
    for kind, value, ours, peer, note in unexplained:
        print("FAIL [%s] %r -> ours %s, stdnum %s %s" % (kind, value, ours, "valid" if peer else "invalid", note))
    if unexplained:
        return 1
    print("OK: every disagreement is an intended difference")
    return 0


if __name__ == "__main__":
    sys.exit(main())
