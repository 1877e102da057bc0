// The page's interface around the WebAssembly core: it builds the header strip and the rows
// from the record the core loaded, hands typed text to the core for grading and shows what
// the core decided (words, score, code, hint lines, answer pictures, rows hidden by "Cacher").
// Everything the page shows comes from the data embedded in it; nothing is fetched.
(() => {
  'use strict';

  // Texts of the record, in the order of tz_text.
  const TEXT = { title: 0, author: 1, explanations: 2, answer1Label: 3, answer2Label: 4, link: 5, footer: 6 };
  const MODE = { text: 0, pictures: 1, audio: 2, video: 3 };
  const PICTURE_BOX = 260;
  const LINK_BLOCK_SIZE = 70;  // the link block is stored as 70 bytes, zeros after its stream
  const GRID_BOX_LIMIT = 128;  // the grid boxes' EM_LIMITTEXT
  const TEXT_BOX_LIMIT = 259;
  const WORD_COLOURS = {
    '?': 'empty', BRAVO: 'right', FAUX: 'wrong', Anagramme: 'anagram',
  };

  let core;
  let storageKey = '';
  const media = {};
  let playing = null;  // { question, element }

  // --- The core's memory: texts in, texts out --------------------------------------------

  function withBytes(bytes, action) {
    const at = core._malloc(bytes.length + 1);
    core.HEAPU8.set(bytes, at);
    core.HEAPU8[at + bytes.length] = 0;
    try { return action(at, bytes.length); } finally { core._free(at); }
  }

  function bytesAt(at, length) {
    if (length === undefined) { length = 0; while (core.HEAPU8[at + length]) ++length; }
    return core.HEAPU8.slice(at, at + length);
  }

  const textAt = (at) => Cp1252.decode(bytesAt(at));

  function fromBase64(text) {
    const raw = atob(text || '');
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  function embedded(id) {
    try { return JSON.parse(document.getElementById(id).textContent); } catch (e) { return {}; }
  }

  // --- Loading ----------------------------------------------------------------------------

  function loadPackage(pkg) {
    const link = new Uint8Array(LINK_BLOCK_SIZE);
    link.set(fromBase64(pkg.link).slice(0, LINK_BLOCK_SIZE));
    const questions = fromBase64(pkg.questions);
    const codes = fromBase64(pkg.codes);
    // Kept under the page's file name, as the player keeps its file under its own name: an
    // edited quiz written to the same page keeps its answers, box by box.
    storageKey = 'tamzo:' + progressFileName();
    return withBytes(link, (l) => withBytes(questions, (q, qn) => withBytes(codes, (c, cn) => core._tz_load(l, q, qn, c, cn))));
  }

  // --- Elements ----------------------------------------------------------------------------

  function el(tag, attributes, ...children) {
    const node = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes || {})) {
      if (value === undefined || value === null || value === false) continue;
      if (name === 'class') node.className = value;
      else if (name === 'text') node.textContent = value;
      else node.setAttribute(name, value === true ? '' : value);
    }
    for (const child of children) if (child) node.append(child);
    return node;
  }

  const quiz = {};

  function readRecord() {
    quiz.mode = core._tz_mode();
    quiz.questions = core._tz_question_count();
    quiz.perQuestion = core._tz_answers_per_question();
    quiz.boxes = core._tz_box_count();
    quiz.answerMode = core._tz_answer_mode();
    const colour = core._tz_back_colour();
    quiz.back = [colour >> 16 & 255, colour >> 8 & 255, colour & 255];
    for (const [name, index] of Object.entries(TEXT)) quiz[name] = textAt(core._tz_text(index));
    quiz.linkTarget = textAt(core._tz_link_target());
    quiz.hasHints = quiz.mode !== MODE.text && quiz.answerMode > 1;
  }

  function buildHeader() {
    const link = quiz.linkTarget
      ? el('a', { id: 'link', href: quiz.linkTarget, target: '_blank', rel: 'noopener noreferrer', text: quiz.link })
      : el('span', { id: 'link', text: quiz.link });
    const hide = quiz.mode === MODE.pictures
      ? el('label', { class: 'cacher' }, el('input', { type: 'checkbox', id: 'cacher' }), 'Cacher')
      : null;
    return el('header', { id: 'header' },
      el('div', { class: 'score-block' },
        el('div', { id: 'score', role: 'status', text: textAt(core._tz_score()) }),
        el('label', { class: 'code' }, ' Code :', el('input', { id: 'code', readonly: true, tabindex: '-1' }))),
      el('div', { class: 'titles' },
        el('h1', { id: 'title', text: quiz.title }),
        el('p', { id: 'explanations', text: quiz.explanations })),
      el('div', { class: 'commands' },
        hide,
        el('button', { type: 'button', id: 'sauver', text: 'Sauver' }),
        el('details', { class: 'transfer' },
          el('summary', { text: 'Fichier' }),
          el('button', { type: 'button', id: 'exporter', text: 'Exporter la progression' }),
          el('label', { class: 'import' }, 'Importer la progression',
            el('input', { type: 'file', id: 'importer', accept: '.txt,text/plain' })))),
      el('div', { class: 'credits' }, link,
        el('span', { class: 'author' }, 'Par : ', el('span', { id: 'author', text: quiz.author }))));
  }

  function answerField(question, b) {
    const box = (question - 1) * quiz.perQuestion + b;
    const caption = quiz.perQuestion === 2 ? (b === 1 ? quiz.answer1Label : quiz.answer2Label) : '';
    // A text quiz's box is named by its question's text; a grid's by its number.
    const prompt = quiz.mode === MODE.text ? textAt(core._tz_prompt(question)).trim() : '';
    const label = (prompt || `Question ${question}`) + (quiz.perQuestion === 2 ? `, réponse ${b}` : '') + (caption ? ` (${caption})` : '');
    const limit = quiz.mode === MODE.text ? TEXT_BOX_LIMIT : GRID_BOX_LIMIT;
    return el('div', { class: 'field' },
      caption && quiz.mode !== MODE.text ? el('span', { class: 'caption', 'aria-hidden': 'true', text: caption }) : null,
      el('label', { class: 'sr-only', for: `answer-${box}`, text: label }),
      el('input', {
        id: `answer-${box}`, class: 'answer', 'data-box': box, maxlength: limit,
        autocomplete: 'off', autocapitalize: 'off', spellcheck: 'false', enterkeyhint: 'done',
      }),
      el('output', { id: `feedback-${box}`, class: 'word empty', 'aria-live': 'polite', for: `answer-${box}` },
        el('span', { text: '?' })));
  }

  function answerFields(question) {
    const fields = [];
    for (let b = 1; b <= quiz.perQuestion && quiz.perQuestion <= 2; ++b) fields.push(answerField(question, b));
    return fields;
  }

  function buildTextRow(question) {
    return el('div', { class: 'row', id: `question-${question}` },
      el('span', { class: 'number', text: `${question}.` }),
      el('span', { class: 'prompt', id: `prompt-${question}`, text: textAt(core._tz_prompt(question)) }),
      el('div', { class: 'fields' }, ...answerFields(question)));
  }

  function buildMedia(question) {
    if (quiz.mode === MODE.pictures) {
      return el('div', { class: 'media' }, pictureElement(question, media[`q${question}`]));
    }
    const clip = media[`q${question}`];
    const isVideo = quiz.mode === MODE.video;
    const player = el(isVideo ? 'video' : 'audio', { id: `clip-${question}`, preload: 'none', playsinline: true });
    const note = el('span', { class: 'clip-note', id: `clip-note-${question}`, role: 'status' });
    const playable = clip && player.canPlayType(clip.type) !== '';
    if (!clip) note.textContent = 'pas de clip';
    else if (!playable) note.textContent = cannotPlay(clip.type);
    else {
      note.hidden = true;
      player.addEventListener('error', () => showNote(question, cannotPlay(clip.type)));
      // A video shows its first picture at once instead of a black box.
      if (isVideo) {
        player.preload = 'metadata';
        player.src = clipUrl(clip);
      }
    }
    if (!clip || !playable) player.classList.add('unplayable');
    return el('div', { class: isVideo ? 'media video' : 'media audio' }, player, note);
  }

  // The format names the player's authors know, by the type the page was told.
  const CLIP_FORMATS = {
    'audio/mpeg': 'MP3', 'audio/wav': 'WAV', 'audio/x-ms-wma': 'WMA', 'video/x-msvideo': 'AVI',
    'video/x-ms-wmv': 'WMV', 'video/mpeg': 'MPEG-1', 'video/mp4': 'MP4', 'audio/mp4': 'M4A',
    'video/webm': 'WebM', 'video/x-matroska': 'MKV', 'audio/ogg': 'OGG', 'audio/flac': 'FLAC',
  };

  function cannotPlay(type) {
    const name = CLIP_FORMATS[type];
    return name ? `Clip ${name} : ce navigateur ne sait pas le lire.` : 'Clip de format inconnu : ce navigateur ne sait pas le lire.';
  }

  function showNote(question, text) {
    const note = document.getElementById(`clip-note-${question}`);
    if (!note) return;
    note.hidden = false;
    note.textContent = text;
  }

  const clipUrl = (clip) => `data:${clip.type};base64,${clip.data}`;

  // Play and stop come after the boxes, as in the player's tab order, and show to their left.
  function transport(question) {
    if (quiz.mode !== MODE.audio && quiz.mode !== MODE.video) return null;
    return el('div', { class: 'transport' },
      el('button', { type: 'button', id: `play-${question}`, class: 'play', 'aria-label': `Écouter la question ${question}`, text: '▶' }),
      el('button', { type: 'button', id: `stop-${question}`, class: 'stop', 'aria-label': `Arrêter la question ${question}`, text: '■' }));
  }

  function buildCell(question) {
    const rowStart = (question - 1) % 3 === 0 ? ' row-start' : '';
    return el('section', { class: `cell${rowStart}`, id: `question-${question}`, 'aria-label': `Question ${question}` },
      buildMedia(question),
      el('div', { class: 'line' },
        el('span', { class: 'number', text: `${question}.` }),
        el('div', { class: 'fields' }, ...answerFields(question)),
        transport(question)),
      quiz.hasHints ? el('div', { class: 'hint', id: `hint-${question}`, hidden: true, text: textAt(core._tz_hint(question)) }) : null);
  }

  function buildQuestions() {
    const main = el('main', { id: 'questions', class: quiz.mode === MODE.text ? 'text' : 'grid' });
    if (quiz.mode < MODE.text || quiz.mode > MODE.video) return main;
    for (let q = 1; q <= quiz.questions; ++q) main.append(quiz.mode === MODE.text ? buildTextRow(q) : buildCell(q));
    return main;
  }

  // --- Pictures --------------------------------------------------------------------------

  // The picture box takes the fitted size of its picture (the player's own arithmetic) at
  // once, from the size the file declares; PNG pictures are decoded by the core's PNG decoder,
  // as the player decodes them. Pictures are decoded only when they come near the view, so a
  // quiz of many photos takes answers before its last rows are drawn.
  const NEAR_VIEW = '800px';
  const nearView = new IntersectionObserver((entries) => {
    for (const entry of entries) {
      if (!entry.isIntersecting) continue;
      nearView.unobserve(entry.target);
      entry.target.drawPicture?.();
    }
  }, { rootMargin: `${NEAR_VIEW} 0px` });

  function pictureElement(question, item) {
    if (!item) return el('div', { id: `picture-${question}`, class: 'picture missing' });
    const [width, height] = declaredSize(item);
    let node;
    if (item.type === 'image/png') {
      node = el('canvas', { id: `picture-${question}`, class: 'picture', role: 'img', 'aria-label': `Image ${question}` });
      node.drawPicture = () => drawPng(node, item);
    } else {
      node = el('img', { id: `picture-${question}`, class: 'picture', alt: `Image ${question}`, decoding: 'async' });
      node.addEventListener('load', () => fitPicture(node, node.naturalWidth, node.naturalHeight), { once: true });
      node.drawPicture = () => { node.src = `data:${item.type};base64,${item.data}`; };
    }
    fitPicture(node, width, height);
    nearView.observe(node);
    return node;
  }

  // The size a picture file declares, read from its first bytes without decoding it: a PNG's
  // header, a JPEG's frame header (within its first 64 KiB); 0 x 0 when not found there.
  const DECLARED_SIZE_PREFIX = 64 * 1024;
  function declaredSize(item) {
    const prefix = fromBase64((item.data || '').slice(0, Math.floor(DECLARED_SIZE_PREFIX / 3) * 4));
    const sizes = core._malloc(8);
    withBytes(prefix, (at, n) => core._tz_picture_size(at, n, sizes, sizes + 4));
    const size = [core.HEAP32[sizes >> 2], core.HEAP32[(sizes >> 2) + 1]];
    core._free(sizes);
    return size;
  }

  function drawPng(canvas, item) {
    const bytes = fromBase64(item.data);
    const sizes = core._malloc(8);
    const pixels = withBytes(bytes, (at, n) => core._tz_png_rgba(at, n, sizes, sizes + 4));
    const width = core.HEAP32[sizes >> 2], height = core.HEAP32[(sizes >> 2) + 1];
    core._free(sizes);
    if (!pixels) { canvas.classList.add('missing'); return; }
    canvas.width = width;
    canvas.height = height;
    const image = new ImageData(new Uint8ClampedArray(core.HEAPU8.slice(pixels, pixels + width * height * 4).buffer), width, height);
    core._free(pixels);
    canvas.getContext('2d').putImageData(image, 0, 0);
    fitPicture(canvas, width, height);
    canvas.dataset.drawn = '1';
  }

  function fitPicture(node, width, height) {
    if (!width || !height) return;
    const packed = core._tz_fit(width, height, PICTURE_BOX, PICTURE_BOX);
    node.style.width = `${packed >>> 16}px`;
    node.style.aspectRatio = `${packed >>> 16} / ${packed & 0xffff}`;
    node.dataset.fitted = `${packed >>> 16}x${packed & 0xffff}`;
  }

  function showAnswerPicture(question) {
    const current = document.getElementById(`picture-${question}`);
    const item = media[`a${question}`];
    if (!current || !item || current.dataset.answer) return;
    const replacement = pictureElement(question, item);
    replacement.dataset.answer = '1';
    current.replaceWith(replacement);
  }

  // --- Clips ------------------------------------------------------------------------------

  function stopClip() {
    if (!playing) return;
    playing.element.pause();
    playing.element.currentTime = 0;
    document.getElementById(`question-${playing.question}`)?.classList.remove('playing');
    playing = null;
  }

  // Plays a clip the browser said it can play; the others already say so on their row.
  function playClip(question) {
    const item = media[`q${question}`];
    const player = document.getElementById(`clip-${question}`);
    if (!item || !player || player.classList.contains('unplayable')) return;
    stopClip();
    if (!player.src) player.src = clipUrl(item);
    player.currentTime = 0;
    playing = { question, element: player };
    document.getElementById(`question-${question}`).classList.add('playing');
    player.onended = () => { if (playing && playing.element === player) stopClip(); };
    player.play().catch(() => { if (player.error) showNote(question, cannotPlay(item.type)); });
  }

  // --- Play -------------------------------------------------------------------------------

  function wordClass(word) { return WORD_COLOURS[word] || 'near'; }

  function render() {
    for (let k = 1; k <= quiz.boxes; ++k) {
      const output = document.getElementById(`feedback-${k}`);
      if (!output) continue;
      const word = textAt(core._tz_word(k));
      if (output.textContent !== word) output.firstChild.textContent = word;
      output.className = `word ${wordClass(word)}`;
      output.dataset.word = word;
    }
    for (let q = 1; q <= quiz.questions; ++q) {
      const hint = document.getElementById(`hint-${q}`);
      if (hint) hint.hidden = !core._tz_hint_shown(q);
      if (core._tz_answer_picture_shown(q)) showAnswerPicture(q);
      document.getElementById(`question-${q}`)?.classList.toggle('hidden-found', !!core._tz_hidden(q));
    }
    collapseRows();
    document.getElementById('score').textContent = textAt(core._tz_score());
    document.getElementById('code').value = textAt(core._tz_code());
    document.body.classList.toggle('completed', !!core._tz_completed());
  }

  // A grid row whose three questions are all hidden collapses (the player moves every later
  // row up); a last row of one or two questions never does.
  function collapseRows() {
    if (quiz.mode === MODE.text) return;
    for (let first = 1; first + 2 <= quiz.questions; first += 3) {
      const all = [first, first + 1, first + 2].every((q) => core._tz_hidden(q));
      for (let q = first; q <= first + 2; ++q)
        document.getElementById(`question-${q}`)?.classList.toggle('collapsed', all);
    }
  }

  const boxBytes = (box) => bytesAt(core._tz_typed(box));
  function boxText(box) { return Cp1252.decode(boxBytes(box)); }

  function setTyped(box, text) { withBytes(Cp1252.encode(text), (at) => core._tz_set_typed(box, at)); }

  // The core holds the exact bytes of every box (the input event keeps it up to date), so
  // grading never turns what a box shows back into bytes: a restored byte that a text field
  // cannot show (a line feed, say) stays as it was.
  function grade(input) {
    core._tz_check(Number(input.dataset.box));
    render();
    keepProgress();
  }

  function spread(input) {
    core._tz_spread(Number(input.dataset.box));
    showTypedTexts();
    render();
    keepProgress();
  }

  function showTypedTexts() {
    for (let k = 1; k <= quiz.boxes; ++k) {
      const input = document.getElementById(`answer-${k}`);
      if (input) input.value = boxText(k);
    }
  }

  function progressBytes() {
    const at = core._tz_progress();
    return bytesAt(at, core._tz_progress_size());
  }

  // One string per box, one character per byte (0-255): every byte comes back as it was.
  const asByteString = (bytes) => Array.from(bytes, (b) => String.fromCharCode(b)).join('');

  function keepProgress() {
    const boxes = [];
    for (let k = 1; k <= quiz.boxes; ++k) boxes.push(asByteString(boxBytes(k)));
    try { localStorage.setItem(storageKey, JSON.stringify(boxes)); } catch (e) { /* storage off or full */ }
  }

  function afterRestore() {
    const hide = document.getElementById('cacher');
    if (hide) hide.checked = false;
    showTypedTexts();
    render();
  }

  // Saved boxes fill the quiz's boxes in order (extra ones are dropped), then every box is
  // graded in box order, as the player grades the boxes it restores.
  function restoreBoxes(saved) {
    core._tz_reset_play();
    for (let k = 1; k <= quiz.boxes; ++k) {
      const text = typeof saved[k - 1] === 'string' ? saved[k - 1] : '';
      const bytes = Uint8Array.from(text, (ch) => ch.charCodeAt(0)).filter((b) => b !== 0);
      withBytes(bytes, (at) => core._tz_set_typed(k, at));
      core._tz_check(k);
    }
    afterRestore();
  }

  function restoreStored() {
    let saved = null;
    try { saved = JSON.parse(localStorage.getItem(storageKey)); } catch (e) { saved = null; }
    if (!Array.isArray(saved) || saved.some((t) => typeof t !== 'string' || /[^\u0001-\u00ff]/.test(t))) return;
    restoreBoxes(saved);
  }

  function progressFileName() {
    const page = decodeURIComponent(location.pathname.split('/').pop() || 'tamzo.html');
    const dot = page.lastIndexOf('.');
    return (dot > 0 ? page.slice(0, dot) : page) + '.txt';
  }

  function exportProgress() {
    const url = URL.createObjectURL(new Blob([progressBytes()], { type: 'text/plain' }));
    const a = el('a', { href: url, download: progressFileName() });
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }

  const IMPORT_REFUSED = {
    1: (name) => `Le fichier « ${name} » est vide : ce n'est pas une progression.`,
    2: (name) => `Le fichier « ${name} » n'est pas un fichier de progression : il contient des données binaires.`,
    3: (name, lines) => `Le fichier « ${name} » n'est pas la progression de ce quiz : il a ${lines} lignes pour ${quiz.boxes} cases.`,
    4: (name) => `Le fichier « ${name} » n'est pas un fichier de progression : une de ses lignes dépasse 259 caractères.`,
  };
  const UNCHANGED = ' Les réponses n\'ont pas été remplacées.';

  const anyTyped = () => Array.from({ length: quiz.boxes }, (_, i) => boxBytes(i + 1).length).some((n) => n > 0);

  // A file is refused unless it is a progress file that fits the quiz; typed answers are
  // replaced only when the player agrees.
  async function importProgress(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const refused = withBytes(bytes, (at, n) => core._tz_check_import(at, n));
    if (refused) {
      await ask(IMPORT_REFUSED[refused](file.name, core._tz_import_lines()) + UNCHANGED, ['OK']);
      return;
    }
    if (anyTyped()) {
      const choice = await ask(`Remplacer les réponses déjà tapées par celles du fichier « ${file.name} » ?`, ['Remplacer', 'Annuler']);
      if (choice !== 'Remplacer') return;
    }
    withBytes(bytes, (at, n) => core._tz_restore_progress(at, n));
    afterRestore();
    keepProgress();
  }

  // --- Events -----------------------------------------------------------------------------

  function wireEvents(main) {
    main.addEventListener('focusin', (e) => {
      if (e.target.matches('input.answer')) e.target.select();
      clearOfHeader(e.target);
    });
    // The core always holds what the boxes show, as the player reads its boxes' texts: the
    // other box of a two-answer question and the progress file see text not yet graded.
    main.addEventListener('input', (e) => {
      if (e.target.matches('input.answer')) setTyped(Number(e.target.dataset.box), e.target.value);
    });
    // Leaving a box grades it, as losing the focus does in the player (Tab included).
    main.addEventListener('focusout', (e) => { if (e.target.matches('input.answer')) grade(e.target); });
    main.addEventListener('keydown', (e) => {
      if (!e.target.matches('input.answer')) return;
      if (e.key === 'F1' || e.key === 'F2' || e.key === 'Enter') e.preventDefault();
    });
    // Enter grades when it is released, once however long it was held.
    main.addEventListener('keyup', (e) => {
      if (!e.target.matches('input.answer')) return;
      if (e.key === 'Enter') grade(e.target);
      else if (e.key === 'F1') spread(e.target);
      else if (e.key === 'F2') keepProgress();
    });
    main.addEventListener('click', (e) => {
      const button = e.target.closest('button');
      if (!button) return;
      const [kind, n] = button.id.split('-');
      if (kind === 'play') playClip(Number(n));
      else if (kind === 'stop') stopClip();
    });
    // Closing the page keeps the progress, as closing the player's window saves it.
    window.addEventListener('pagehide', keepProgress);
    // F1 is the quiz's key wherever the focus is: the browser's help never opens.
    window.addEventListener('keydown', (e) => { if (e.key === 'F1') e.preventDefault(); }, true);
    window.addEventListener('help', (e) => e.preventDefault());
    document.getElementById('sauver').addEventListener('click', keepProgress);
    document.getElementById('exporter').addEventListener('click', exportProgress);
    document.getElementById('importer').addEventListener('change', (e) => {
      if (e.target.files[0]) importProgress(e.target.files[0]);
      e.target.value = '';
    });
    document.getElementById('cacher')?.addEventListener('change', (e) => {
      core._tz_set_hide_found(e.target.checked ? 1 : 0);
      render();
    });
  }

  // The header stays on top while the rows scroll under it; a control that takes the focus
  // (Shift+Tab scrolls backwards only until it touches the top of the window) is brought out
  // from under it. The browser's own scrolling keeps the same margin (scroll-padding-top).
  const HEADER_CLEARANCE = 4;

  function headerBottom() {
    const header = document.getElementById('header');
    if (!header || getComputedStyle(header).position !== 'sticky') return 0;
    return header.getBoundingClientRect().bottom + HEADER_CLEARANCE;
  }

  function clearOfHeader(node) {
    const bottom = headerBottom();
    const top = node.getBoundingClientRect().top;
    if (top < bottom) window.scrollBy(0, top - bottom);
  }

  function followHeaderHeight() {
    const header = document.getElementById('header');
    const update = () => document.documentElement.style.setProperty('--header-bottom', `${Math.ceil(headerBottom())}px`);
    new ResizeObserver(update).observe(header);
    window.addEventListener('resize', update);
    update();
  }

  // A message box over the page: its text and its buttons; gives the label of the button
  // pressed (Escape gives the last one). The focus comes back where it was.
  function ask(text, buttons) {
    return new Promise((resolve) => {
      const before = document.activeElement;
      const box = el('div', { class: 'message', role: 'alertdialog', 'aria-modal': 'true', 'aria-label': 'Tamzo', 'aria-describedby': 'message-text' },
        el('p', { class: 'caption', text: 'Tamzo' }), el('p', { id: 'message-text', text }),
        el('div', { class: 'buttons' }, ...buttons.map((label) => el('button', { type: 'button', text: label }))));
      const close = (label) => { box.remove(); before?.focus?.(); resolve(label); };
      box.addEventListener('click', (e) => { if (e.target.matches('button')) close(e.target.textContent); });
      box.addEventListener('keydown', (e) => { if (e.key === 'Escape') close(buttons[buttons.length - 1]); });
      document.body.append(box);
      box.querySelector('button').focus();
    });
  }

  const showMessage = (text) => ask(text, ['OK']);

  // WCAG relative luminance and contrast ratio of sRGB colours.
  function luminance(rgb) {
    const [r, g, b] = rgb.map((c) => { const v = c / 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  }
  const contrast = (a, b) => { const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p); return (x + 0.05) / (y + 0.05); };

  // Text the page writes on the quiz's background (numbers, hint lines, captions, footer) is
  // black or white, whichever stands out more: one of them always reaches 4.5:1.
  function applyColours() {
    const back = quiz.back;
    document.body.style.setProperty('--back', `rgb(${back.join(', ')})`);
    const onBack = contrast([0, 0, 0], back) >= contrast([255, 255, 255], back) ? '#000' : '#fff';
    document.body.style.setProperty('--on-back', onBack);
  }

  // A two-answer grid's word labels are as wide as the longest feedback word in the font the
  // page shows them in ("y a de l'idée", "Anagramme"), never cut.
  const WORDS = ['BRAVO', 'FAUX', 'Anagramme', 'Quasiment', 'Presque', 'Trop long', 'Trop court', 'Pas loin', 'y a de l\'idée'];
  function fitWordColumn() {
    if (quiz.perQuestion !== 2) return;
    const probe = el('output', { class: 'word', style: 'position:absolute;visibility:hidden' }, el('span'));
    const cell = document.querySelector('.cell .fields');
    if (!cell) return;
    cell.append(probe);
    const font = getComputedStyle(probe).font;
    const padding = probe.offsetWidth - probe.clientWidth + 6;
    probe.remove();
    const context = document.createElement('canvas').getContext('2d');
    context.font = font;
    const widest = Math.max(...WORDS.map((w) => context.measureText(w).width));
    document.body.style.setProperty('--two-answer-word', `${Math.ceil(widest + padding)}px`);
  }

  async function start() {
    Object.assign(media, embedded('tamzo-media'));
    core = await createTamzoCore();
    const result = loadPackage(embedded('tamzo-package'));
    readRecord();
    document.title = quiz.title || 'Tamzo';
    applyColours();
    document.body.classList.add(`mode-${quiz.mode}`, quiz.perQuestion === 2 ? 'two-answers' : 'one-answer');
    const main = buildQuestions();
    document.body.prepend(buildHeader(), main, el('footer', { id: 'footer', text: quiz.footer }));
    wireEvents(main);
    fitWordColumn();
    followHeaderHeight();
    restoreStored();
    render();
    if (result !== 0) showMessage(textAt(core._tz_load_message()));
    // Time from the start of navigation to a page that takes answers (read by the benchmark).
    document.body.dataset.readyMs = performance.now().toFixed(1);
    document.body.dataset.ready = '1';
  }

  start();
})();
