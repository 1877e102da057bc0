// Windows-1252, the quiz's text encoding, at the edge between the page and the core.
// The core grades bytes exactly as the Windows player receives them from a French keyboard.
// Typed text is first put in composed form (NFC), so that a letter typed as a base letter and
// a combining accent (as some phone keyboards send it) arrives as the one accented byte a
// Windows keyboard gives. A character that Windows-1252 cannot hold becomes '?', which is what
// an ANSI edit box receives for it; so such an answer never matches by accident unless the
// expected answer itself holds a '?' there.
const Cp1252 = (() => {
  // Bytes 0x80 to 0x9F. 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character of their own:
  // Windows gives them the control characters of the same number, and back.
  const high = [
    0x20ac, 0x81, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8d, 0x017d, 0x8f,
    0x90, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x9d, 0x017e, 0x0178,
  ];
  const toByte = new Map();
  high.forEach((code, i) => toByte.set(code, 0x80 + i));
  const replacement = 0x3f;  // '?'

  function byteOf(codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xa0 && codePoint <= 0xff)) return codePoint;
    return toByte.get(codePoint) ?? replacement;
  }

  // Text typed into an answer box -> Windows-1252 bytes (Uint8Array, no terminator).
  function encode(text) {
    const bytes = [];
    for (const ch of String(text).normalize('NFC')) bytes.push(byteOf(ch.codePointAt(0)));
    return Uint8Array.from(bytes);
  }

  // Windows-1252 bytes -> text; every byte has its character, so encode(decode(b)) is b.
  function decode(bytes) {
    let text = '';
    for (const b of bytes) text += String.fromCharCode(b >= 0x80 && b < 0xa0 ? high[b - 0x80] : b);
    return text;
  }

  return { encode, decode };
})();
if (typeof module !== 'undefined') module.exports = Cp1252;
