// The quiz editor's interface. The quiz is a model keyed by the quiz file's own keys; every
// check and export is done by the authoring library compiled to WebAssembly (StudioCore
// below), on the same files tamzo-pack would read. This script only shows the forms, keeps
// the work (StudioStore), and moves files between the browser and the library.
(() => {
  'use strict';

  const MAX_QUESTIONS = 96;
  const MAX_OPENED_FILE = 256 * 1024 * 1024;  // as tamzo-pack reads a file
  const ZIP_MAX_ENTRIES = 400;  // 96 questions, 3 media each, the quiz file and a margin
  const ZIP_MAX_TOTAL = 512 * 1024 * 1024;  // bytes once inflated: a zip bomb stops here
  const COALESCE_MS = 1000;  // keystrokes in one field within this time are undone together
  const CHECK_DELAY_MS = 150;

  const KINDS = [['texte', 'Texte'], ['images', 'Images (grille)'], ['audio', 'Audio'], ['video', 'Vidéo']];
  const ANSWER_MODES = [
    'rien de plus', "l'image de réponse une fois résolue", "l'indice une fois résolue",
    "l'indice et l'image de réponse une fois résolue", 'tous les indices quand tout est résolu',
    'le nombre de mots de la réponse', "l'image de réponse, puis tous les indices à la fin",
  ];
  // The quiz's fields: [key, label, kind, help].
  const QUIZ_FIELDS = [
    ['titre', 'Titre', 'text', 'Titre du quiz et de sa fenêtre.'],
    ['auteur', 'Auteur', 'text', 'Affiché après « Par : ».'],
    ['explications', 'Explications', 'textarea', "La ligne d'explications sous le titre."],
    ['genre', 'Genre', 'kind', 'Texte, grille d’images, sons ou vidéos.'],
    ['mode_reponse', 'Mode de réponse', 'mode', 'Ce que le joueur voit quand il trouve.'],
    ['nombre_reponses', 'Réponses par question', 'count', 'Une ou deux cases par question.'],
    ['legende_reponse1', 'Légende de la réponse 1', 'text', 'À gauche de la première case.'],
    ['legende_reponse2', 'Légende de la réponse 2', 'text', 'À gauche de la seconde case.'],
    ['lien', 'Lien', 'text', 'Adresse web ou courriel en haut à droite (24 caractères au plus).'],
    ['pied_de_page', 'Pied de page', 'text', 'Petit texte en bas (42 caractères au plus).'],
    ['couleur_fond', 'Couleur du fond', 'colour', 'Le fond des questions.'],
  ];
  const QUESTION_FIELDS = [
    ['enonce', 'Énoncé', 'textarea', 'Le texte de la question (quiz de texte).'],
    ['reponses', 'Réponse', 'answers', 'La réponse attendue ; les accents comptent.'],
    ['indice', 'Indice', 'text', 'Révélé selon le mode de réponse.'],
    ['texte2', 'Second texte', 'text', 'Modes 3 et 6 : emporté, jamais affiché.'],
    ['image', 'Image', 'media', 'Image de la question (quiz d’images) : JPEG, PNG, GIF ou BMP.'],
    ['image_reponse', 'Image de réponse', 'media', 'Remplace l’image une fois résolue (modes 1, 3, 6).'],
    ['clip', 'Clip', 'media', 'Son ou vidéo (quiz audio ou vidéo) : WAV, MP3, AVI, MPG, WMV.'],
  ];
  const MEDIA_ACCEPT = { image: 'image/*', image_reponse: 'image/*', clip: 'audio/*,video/*,.wma,.wmv,.avi,.mpg' };

  const $ = (id) => document.getElementById(id);
  let core = null;
  let state = null;  // { model, selected }
  const media = new Map();  // path inside the quiz folder -> bytes
  const history = { undo: [], redo: [], lastKey: '', lastTime: 0 };
  let revision = 0;
  let checkTimer = 0;
  let previewOn = false;
  let previewUrl = '';

  // --- The library ------------------------------------------------------------------------

  const StudioCore = {
    call(name, types, args) { return JSON.parse(core.ccall(name, 'string', types, args)); },
    check(model) { return this.call('studio_check', ['string'], [JSON.stringify(model)]); },
    readToml(path) { return this.call('studio_read_toml', ['string'], [path]); },
    exportQuiz(kind, model) { return this.call('studio_export', ['number', 'string'], [kind, JSON.stringify(model)]); },
    unpack(path) { return this.call('studio_unpack', ['string'], [path]); },
  };

  // A media path as the quiz file names it, made safe for the in-memory folder: '/' or '\'
  // separate, and nothing may climb out. Null when the path cannot be a file of the folder.
  function folderPath(written) {
    const parts = String(written).split(/[\\/]/);
    if (parts.some((p) => p === '' || p === '.' || p === '..' || p.includes(':'))) return null;
    return parts.join('/');
  }

  function writeQuizFile(path, bytes) {
    const full = '/quiz/' + path;
    core.FS.mkdirTree(full.slice(0, full.lastIndexOf('/')));
    core.FS.writeFile(full, bytes);
  }

  function clearQuizFolder() {
    const remove = (dir) => {
      for (const name of core.FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name;
        if (core.FS.isDir(core.FS.stat(path).mode)) { remove(path); core.FS.rmdir(path); } else core.FS.unlink(path);
      }
    };
    core.FS.mkdirTree('/quiz');
    remove('/quiz');
  }

  function listFolder(dir, prefix = '') {
    const files = [];
    for (const name of core.FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      if (core.FS.isDir(core.FS.stat(path).mode)) files.push(...listFolder(path, prefix + name + '/'));
      else files.push(prefix + name);
    }
    return files;
  }

  // --- The model ----------------------------------------------------------------------------

  function newQuestion(answers) {
    return { enonce: '', reponses: Array(answers).fill(''), indice: '', texte2: '', image: '', clip: '', image_reponse: '' };
  }

  function newModel() {
    return {
      titre: '', auteur: '', explications: '', legende_reponse1: 'Réponse', legende_reponse2: '', lien: '',
      pied_de_page: '', genre: 'texte', mode_reponse: 0, couleur_fond: '#5A5F96', codes: [], question: [newQuestion(1)],
    };
  }

  const answerCount = () => (state.model.question[0] ? state.model.question[0].reponses.length : 1);
  const current = () => state.model.question[state.selected];

  function snapshot() { return JSON.stringify(state); }

  // Every edit goes through here: it keeps the state before it for "Annuler" (keystrokes in one
  // field within a second count as one edit), then shows, keeps and checks the result.
  function change(edit, key = '', rerender = true) {
    const now = Date.now();
    if (!key || key !== history.lastKey || now - history.lastTime > COALESCE_MS) {
      history.undo.push(snapshot());
      if (history.undo.length > 500) history.undo.shift();
    }
    history.lastKey = key;
    history.lastTime = now;
    history.redo = [];
    edit();
    afterChange(rerender);
  }

  function afterChange(rerender) {
    ++revision;
    document.body.dataset.revision = revision;
    if (rerender) renderAll(); else renderList();
    updateButtons();
    save();
    scheduleCheck();
  }

  function restore(from, to) {
    if (!from.length) return;
    to.push(snapshot());
    state = JSON.parse(from.pop());
    history.lastKey = '';
    afterChange(true);
  }

  // --- Keeping the work ---------------------------------------------------------------------

  let saving = Promise.resolve();
  function save() {
    const rev = revision;
    const model = JSON.parse(JSON.stringify(state.model));
    const selected = state.selected;
    saving = saving.then(() => StudioStore.saveModel(model, selected)).then(() => {
      document.body.dataset.saved = rev;
      if (rev === revision) $('sauvegarde').textContent = 'Enregistré dans ce navigateur.';
    }).catch(() => { $('sauvegarde').textContent = "Attention : ce navigateur n'enregistre pas le travail (stockage refusé ou plein)."; });
  }

  function addMedia(path, bytes) {
    media.set(path, bytes);
    writeQuizFile(path, bytes);
    saving = saving.then(() => StudioStore.saveMedia(path, bytes)).catch(() => {});
  }

  // A name of its own in the folder for a file the author drops, keeping its extension.
  function freshMediaPath(name) {
    const clean = name.replace(/[^A-Za-z0-9._-]+/g, '_').replace(/^[._]+/, '') || 'media';
    const dot = clean.lastIndexOf('.');
    const stem = dot > 0 ? clean.slice(0, dot) : clean;
    const ext = dot > 0 ? clean.slice(dot) : '';
    let path = 'medias/' + clean;
    for (let n = 2; media.has(path); ++n) path = `medias/${stem}_${n}${ext}`;
    return path;
  }

  // --- Forms ----------------------------------------------------------------------------------

  function element(tag, props = {}, children = []) {
    const e = document.createElement(tag);
    for (const [k, v] of Object.entries(props)) {
      if (k === 'dataset') Object.assign(e.dataset, v);
      else if (k in e && typeof v !== 'string') e[k] = v;
      else e.setAttribute(k, v);
    }
    for (const c of children) e.append(c);
    return e;
  }

  // One field: label, control, help and the list its messages go to ("msg-" + scope + key).
  // target is the control the label names, inside control (a media field's file input).
  function field(scope, key, label, help, control, target = control) {
    target.id = `f-${scope}-${key}`;
    target.setAttribute('aria-describedby', `aide-${scope}-${key} msg-${scope}-${key}`);
    return element('div', { class: 'champ' }, [
      element('label', { for: target.id }, [label]),
      control,
      element('p', { class: 'aide', id: `aide-${scope}-${key}` }, [help]),
      element('ul', { class: 'messages', id: `msg-${scope}-${key}` }),
    ]);
  }

  function textControl(kind, value, onInput) {
    const c = element(kind === 'textarea' ? 'textarea' : 'input', kind === 'textarea' ? { rows: 2 } : { type: 'text' });
    c.value = value;
    c.addEventListener('input', () => onInput(c.value));
    return c;
  }

  function selectControl(options, value, onChange) {
    const c = element('select');
    for (const [v, text] of options) c.append(element('option', { value: String(v) }, [text]));
    c.value = String(value);
    c.addEventListener('change', () => onChange(c.value));
    return c;
  }

  function quizControl(key, kind) {
    const m = state.model;
    const set = (k, v, typing) => change(() => { m[k] = v; }, typing ? 'quiz:' + k : '', !typing);
    switch (kind) {
    case 'kind': return selectControl(KINDS, m.genre, (v) => set('genre', v));
    case 'mode': return selectControl(ANSWER_MODES.map((t, i) => [i, `${i} : ${t}`]), m.mode_reponse, (v) => set('mode_reponse', Number(v)));
    case 'count': return selectControl([[1, '1'], [2, '2']], answerCount(), (v) => change(() => {
      for (const q of m.question) q.reponses = Array.from({ length: Number(v) }, (_, i) => q.reponses[i] || '');
    }));
    case 'colour': {
      const c = element('input', { type: 'color' });
      c.value = m.couleur_fond.toLowerCase();
      c.addEventListener('change', () => set('couleur_fond', c.value.toUpperCase()));
      return c;
    }
    default: return textControl(kind, m[key], (v) => set(key, v, true));
    }
  }

  function renderQuizFields() {
    const box = $('champs-quiz');
    box.replaceChildren(...QUIZ_FIELDS.map(([key, label, kind, help]) => field('quiz', key, label, help, quizControl(key, kind))));
    const codes = $('liste-codes');
    codes.replaceChildren(...state.model.codes.map((code, i) => {
      const c = textControl('text', code, (v) => change(() => { state.model.codes[i] = v; }, 'code:' + i, false));
      return element('li', {}, [field('quiz', `codes[${i + 1}]`, `Code ${i + 1}`, `Après ${i + 1} question${i ? 's' : ''} résolue${i ? 's' : ''}.`, c)]);
    }));
  }

  // One object URL per picture, kept while the page lives (a picture's bytes never change
  // under its path).
  const thumbnails = new Map();
  function thumbnailUrl(path, bytes) {
    if (!thumbnails.has(path)) thumbnails.set(path, URL.createObjectURL(new Blob([bytes])));
    return thumbnails.get(path);
  }

  function mediaControl(q, key) {
    const name = element('span', { class: 'media-nom' }, [q[key] || 'aucun fichier']);
    const input = element('input', { type: 'file', accept: MEDIA_ACCEPT[key] });
    input.addEventListener('change', () => { if (input.files[0]) putMedia(state.selected, key, input.files[0]); });
    const remove = element('button', { type: 'button', class: 'petit' }, ['Retirer']);
    remove.disabled = !q[key];
    remove.setAttribute('aria-label', 'Retirer le fichier : ' + (q[key] || ''));
    remove.addEventListener('click', () => change(() => { current()[key] = ''; }));
    const box = element('span', { class: 'media' }, [name, input, remove]);
    const bytes = q[key] && key !== 'clip' ? media.get(folderPath(q[key])) : null;
    if (bytes) box.prepend(element('img', { class: 'vignette', src: thumbnailUrl(q[key], bytes), alt: 'Image : ' + q[key] }));
    return { box, input };
  }

  function renderQuestion() {
    const q = current();
    $('titre-question').textContent = `Question ${state.selected + 1} sur ${state.model.question.length}`;
    const fields = QUESTION_FIELDS.map(([key, label, kind, help]) => {
      if (kind === 'media') {
        const { box, input } = mediaControl(q, key);
        return field('q', key, label, help, box, input);
      }
      if (kind === 'answers') {
        const group = element('div', { class: 'reponses' });
        q.reponses.forEach((answer, i) => {
          const c = textControl('text', answer, (v) => change(() => { current().reponses[i] = v; }, `q:rep:${i}`, false));
          group.append(field('q', i ? 'reponse2' : 'reponse', q.reponses.length > 1 ? `Réponse ${i + 1}` : label, help, c));
        });
        group.append(element('ul', { class: 'messages', id: 'msg-q-reponses' }));
        return group;
      }
      return field('q', key, label, help, textControl(kind, q[key], (v) => change(() => { current()[key] = v; }, 'q:' + key, false)));
    });
    $('champs-question').replaceChildren(...fields);
  }

  function questionLabel(q, i) {
    const text = q.reponses.filter(Boolean).join(' / ') || q.enonce || '(vide)';
    return `${i + 1}. ${text}`;
  }

  function renderList() {
    const list = $('liste');
    const questions = state.model.question;
    while (list.children.length > questions.length) list.lastChild.remove();
    questions.forEach((q, i) => {
      let item = list.children[i];
      if (!item) {
        item = element('li', { role: 'option', draggable: 'true', dataset: { index: String(i) } });
        item.id = 'question-' + (i + 1);
        list.append(item);
      }
      item.textContent = questionLabel(q, i);
      item.setAttribute('aria-selected', String(i === state.selected));
      item.classList.toggle('choisie', i === state.selected);
    });
    list.setAttribute('aria-activedescendant', 'question-' + (state.selected + 1));
    $('titre-questions').textContent = `Questions (${questions.length} sur ${MAX_QUESTIONS})`;
  }

  function renderAll() {
    if (state.selected >= state.model.question.length) state.selected = state.model.question.length - 1;
    renderQuizFields();
    renderList();
    renderQuestion();
    showDiagnostics(lastDiagnostics);
  }

  function updateButtons() {
    const n = state.model.question.length;
    $('annuler').disabled = !history.undo.length;
    $('retablir').disabled = !history.redo.length;
    $('q-ajouter').disabled = $('q-dupliquer').disabled = n >= MAX_QUESTIONS;
    $('q-supprimer').disabled = n <= 1;
    $('q-monter').disabled = state.selected === 0;
    $('q-descendre').disabled = state.selected === n - 1;
    $('code-retirer').disabled = !state.model.codes.length;
  }

  // --- Questions ------------------------------------------------------------------------------

  function select(i) {
    state.selected = Math.max(0, Math.min(state.model.question.length - 1, i));
    renderList();
    renderQuestion();
    showDiagnostics(lastDiagnostics);
    updateButtons();
    save();
  }

  function addQuestion(copy) {
    if (state.model.question.length >= MAX_QUESTIONS) return;
    change(() => {
      const q = copy ? JSON.parse(JSON.stringify(current())) : newQuestion(answerCount());
      state.model.question.splice(state.selected + 1, 0, q);
      state.selected += 1;
    });
  }

  function deleteQuestion() {
    if (state.model.question.length <= 1) return;
    if (!confirm(`Supprimer la question ${state.selected + 1} ? (« Annuler » la rend.)`)) return;
    change(() => { state.model.question.splice(state.selected, 1); });
  }

  function moveQuestion(from, to) {
    const qs = state.model.question;
    if (to < 0 || to >= qs.length || from === to) return;
    change(() => {
      const [q] = qs.splice(from, 1);
      qs.splice(to, 0, q);
      state.selected = to;
    });
  }

  // Drops a picture or clip onto field key of question i.
  async function putMedia(i, key, file) {
    if (file.size > MAX_OPENED_FILE) return setStatus(`${file.name} : fichier trop grand.`);
    const bytes = new Uint8Array(await file.arrayBuffer());
    const path = freshMediaPath(file.name);
    addMedia(path, bytes);
    change(() => { state.model.question[i][key] = path; });
  }

  function mediaFieldFor(file) {
    if (/^(audio|video)\//.test(file.type) || /\.(wav|mp3|wma|avi|mpg|mpeg|wmv)$/i.test(file.name)) return 'clip';
    return current().image ? 'image_reponse' : 'image';
  }

  // --- Checks -----------------------------------------------------------------------------

  let lastDiagnostics = [];

  function scheduleCheck() {
    clearTimeout(checkTimer);
    checkTimer = setTimeout(runCheck, CHECK_DELAY_MS);
  }

  function runCheck() {
    const rev = revision;
    const result = StudioCore.check(state.model);
    lastDiagnostics = result.diagnostics || [{ question: 0, field: '', error: true, message: result.messages }];
    showDiagnostics(lastDiagnostics);
    document.body.dataset.checked = rev;
    if (previewOn) updatePreview();
  }

  // Where a message goes: beside its field for the quiz and the question shown, and counted
  // on the list for the other questions.
  function messageList(d) {
    const f = d.field === 'reponse' && answerCount() > 1 ? 'reponses' : d.field;
    if (d.question === 0) return $(`msg-quiz-${f}`) || $('messages-quiz');
    if (d.question - 1 !== state.selected) return null;
    return $(`msg-q-${f}`) || $('msg-q-reponses');
  }

  function showDiagnostics(items) {
    for (const ul of document.querySelectorAll('ul.messages')) ul.replaceChildren();
    const perQuestion = new Map();
    for (const d of items) {
      if (d.question > 0) perQuestion.set(d.question, (perQuestion.get(d.question) || 0) + 1);
      const ul = messageList(d);
      if (!ul) continue;
      ul.append(element('li', { class: d.error ? 'erreur' : 'avertissement' }, [(d.error ? 'Erreur : ' : 'Attention : ') + d.message]));
    }
    document.querySelectorAll('#liste li').forEach((li, i) => {
      const n = perQuestion.get(i + 1) || 0;
      li.dataset.messages = n ? `${n} message${n > 1 ? 's' : ''}` : '';
    });
    const errors = items.filter((d) => d.error).length;
    $('export-exe').dataset.erreurs = $('export-html').dataset.erreurs = $('export-zip').dataset.erreurs = errors;
  }

  // --- Opening ------------------------------------------------------------------------------

  function confirmReplace() {
    return !history.undo.length && isEmpty(state.model) || confirm('Remplacer le quiz en cours ? Il sera perdu.');
  }

  function isEmpty(m) {
    return JSON.stringify(m) === JSON.stringify(newModel());
  }

  // Starts over with model and the media (path -> bytes); history begins again.
  async function replaceWork(model, files) {
    clearQuizFolder();
    media.clear();
    for (const url of thumbnails.values()) URL.revokeObjectURL(url);
    thumbnails.clear();
    for (const [path, bytes] of files) { media.set(path, bytes); writeQuizFile(path, bytes); }
    state = { model, selected: 0 };
    history.undo = [];
    history.redo = [];
    saving = saving.then(() => StudioStore.replaceAll(model, 0, media)).catch(() => {});
    afterChange(true);
  }

  // Files of a quiz folder as [relative path, bytes]: the quiz file is the .toml (quiz.toml
  // first), and the media are taken relative to its folder.
  async function openFolder(entries) {
    const tomls = entries.filter(([p]) => /\.toml$/i.test(p)).sort(([a], [b]) => (/(^|\/)quiz\.toml$/i.test(b) ? 1 : 0) - (/(^|\/)quiz\.toml$/i.test(a) ? 1 : 0) || a.length - b.length);
    if (!tomls.length) return setStatus('Aucun fichier .toml dans ce dossier : rien n’est ouvert.');
    const base = tomls[0][0].slice(0, tomls[0][0].lastIndexOf('/') + 1);
    core.FS.mkdirTree('/ouvert');
    core.FS.writeFile('/ouvert/quiz.toml', tomls[0][1]);
    const read = StudioCore.readToml('/ouvert/quiz.toml');
    if (read.code !== 0) {
      return setStatus('Ce fichier de quiz ne se lit pas : ' + read.diagnostics.map((d) => d.message).join(' ; '));
    }
    const files = [];
    for (const [p, bytes] of entries) {
      if (!p.startsWith(base) || p === tomls[0][0]) continue;
      const path = folderPath(p.slice(base.length));
      if (path) files.push([path, bytes]);
    }
    // Only the media the quiz names are kept.
    const named = new Set(read.model.question.flatMap((q) => [q.image, q.clip, q.image_reponse].map(folderPath)));
    await replaceWork(read.model, files.filter(([p]) => named.has(p)));
    setStatus(`Quiz ouvert : ${read.model.question.length} questions.`);
  }

  // A quiz executable or page, taken apart by the library's unpack into the folder it writes.
  async function openPacked(bytes, what) {
    core.FS.writeFile('/ouvert.bin', bytes);
    const result = StudioCore.unpack('/ouvert.bin');
    core.FS.unlink('/ouvert.bin');
    if (result.code !== 0) return setStatus(`Ce${what} ne s’ouvre pas : ` + result.messages.trim().replace(/^\/ouvert\.bin: (erreur: )?/gm, ''));
    const entries = listFolder('/unpacked').map((p) => [p, core.FS.readFile('/unpacked/' + p)]);
    await openFolder(entries);
  }

  // A zip of a quiz folder: sizes are bounded before anything is inflated, and again while
  // inflating (a zip may lie about them); paths that climb out are refused.
  function unzipQuiz(bytes) {
    let count = 0;
    let declared = 0;
    const refused = [];
    const files = fflate.unzipSync(bytes, {
      filter(file) {
        if (++count > ZIP_MAX_ENTRIES) throw new Error(`plus de ${ZIP_MAX_ENTRIES} fichiers`);
        declared += file.originalSize;
        if (declared > ZIP_MAX_TOTAL || file.originalSize > MAX_OPENED_FILE) throw new Error('contenu trop grand (bombe de compression ?)');
        if (file.name.endsWith('/')) return false;
        if (!folderPath(file.name)) { refused.push(file.name); return false; }
        return true;
      },
    });
    const entries = [];
    let total = 0;
    for (const [name, data] of Object.entries(files)) {
      total += data.length;
      if (total > ZIP_MAX_TOTAL) throw new Error('contenu trop grand (bombe de compression ?)');
      entries.push([folderPath(name), data]);
    }
    return { entries, refused };
  }

  async function openFiles(fileList) {
    const files = Array.from(fileList);
    if (!files.length) return;
    if (files.some((f) => f.size > MAX_OPENED_FILE)) return setStatus('Fichier de plus de 256 Mo : rien n’est ouvert.');
    const single = files.length === 1 ? files[0] : null;
    const kind = single ? (single.name.match(/\.(exe|zip|html?)$/i) || [])[1] : null;
    if (!kind && !files.some((f) => /\.toml$/i.test(f.name))) {
      // Pictures and clips dropped on their own go onto the question shown.
      for (const f of files) await putMedia(state.selected, mediaFieldFor(f), f);
      return;
    }
    if (!confirmReplace()) return;
    try {
      if (kind && !/^zip$/i.test(kind)) return await openPacked(new Uint8Array(await single.arrayBuffer()), /^exe$/i.test(kind) ? ' programme' : 'tte page');
      if (kind && /^zip$/i.test(kind)) {
        const { entries, refused } = unzipQuiz(new Uint8Array(await single.arrayBuffer()));
        await openFolder(entries);
        if (refused.length) setStatus(`Chemins refusés dans le .zip (hors du dossier) : ${refused.join(', ')}`);
        return;
      }
      const entries = await Promise.all(files.map(async (f) => [f.webkitRelativePath || f.name, new Uint8Array(await f.arrayBuffer())]));
      await openFolder(entries);
    } catch (e) {
      setStatus('Ouverture impossible : ' + e.message + '. Le quiz en cours est gardé.');
    }
  }

  // --- Export ---------------------------------------------------------------------------------

  let playerWritten = false;
  function writePlayer() {
    if (playerWritten) return;
    const text = $('tamzo-player').textContent.trim();
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    core.FS.mkdirTree('/player');
    core.FS.writeFile('/player/tamzo.exe', bytes);
    playerWritten = true;
  }

  function download(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const a = element('a', { href: url, download: name });
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  function fileStem() {
    const stem = (state.model.titre || 'quiz').normalize('NFD').replace(/[\u0300-\u036f]/g, '').replace(/[^A-Za-z0-9_-]+/g, '-').replace(/^-+|-+$/g, '');
    return stem.slice(0, 60) || 'quiz';
  }

  // kind: 0 executable, 1 page, 2 folder. Gives the file's bytes or null (the status says why).
  function exportBytes(kind) {
    writePlayer();
    const result = StudioCore.exportQuiz(kind, state.model);
    if (result.code !== 0) {
      setStatus('Export impossible : ' + (result.messages.trim() || 'le quiz a des erreurs') + '');
      return null;
    }
    if (kind === 0) return core.FS.readFile('/export/quiz.exe');
    if (kind === 1) return core.FS.readFile('/export/quiz.html');
    // Pictures and clips are compressed already: they are stored as they are, only the quiz
    // file is deflated (a 96-photo folder zips in a fraction of the time).
    const files = {};
    for (const p of listFolder('/export/dossier')) {
      files[p] = [core.FS.readFile('/export/dossier/' + p), { level: p.endsWith('.toml') ? 6 : 0, mtime: new Date(1980, 0, 1) }];
    }
    return fflate.zipSync(files);
  }

  function exportQuiz(kind) {
    const started = performance.now();
    const bytes = exportBytes(kind);
    if (!bytes) return;
    const [ext, type] = [['.exe', 'application/vnd.microsoft.portable-executable'], ['.html', 'text/html'], ['.zip', 'application/zip']][kind];
    download(fileStem() + ext, bytes, type);
    setStatus(`Exporté : ${fileStem()}${ext} (${Math.round(bytes.length / 1024)} Ko, ${Math.round(performance.now() - started)} ms).`);
  }

  // --- Preview --------------------------------------------------------------------------------

  function updatePreview() {
    const result = StudioCore.exportQuiz(1, state.model);
    if (result.code !== 0) return;
    if (previewUrl) URL.revokeObjectURL(previewUrl);
    previewUrl = URL.createObjectURL(new Blob([core.FS.readFile('/export/quiz.html')], { type: 'text/html' }));
    $('apercu-cadre').src = previewUrl;
  }

  function togglePreview() {
    previewOn = !previewOn;
    $('apercu').hidden = !previewOn;
    $('apercu-bouton').setAttribute('aria-pressed', String(previewOn));
    if (previewOn) updatePreview();
  }

  // --- Events ---------------------------------------------------------------------------------

  function setStatus(text) { $('etat').textContent = text; }

  function onListKey(e) {
    const i = state.selected;
    const keys = {
      ArrowUp: () => (e.altKey ? moveQuestion(i, i - 1) : select(i - 1)),
      ArrowDown: () => (e.altKey ? moveQuestion(i, i + 1) : select(i + 1)),
      Home: () => select(0),
      End: () => select(state.model.question.length - 1),
      Delete: () => deleteQuestion(),
      Insert: () => addQuestion(false),
      Enter: () => $('champs-question').querySelector('input, textarea').focus(),
    };
    const action = e.ctrlKey && e.key.toLowerCase() === 'd' ? () => addQuestion(true) : keys[e.key];
    if (!action) return;
    e.preventDefault();
    action();
  }

  function onGlobalKey(e) {
    if (!(e.ctrlKey || e.metaKey)) return;
    const k = e.key.toLowerCase();
    if (k === 'z' && !e.shiftKey) { e.preventDefault(); restore(history.undo, history.redo); } else if (k === 'y' || (k === 'z' && e.shiftKey)) {
      e.preventDefault();
      restore(history.redo, history.undo);
    }
  }

  function wireDragging() {
    const list = $('liste');
    let from = -1;
    list.addEventListener('click', (e) => { const li = e.target.closest('li'); if (li) select(Number(li.dataset.index)); });
    list.addEventListener('keydown', onListKey);
    list.addEventListener('dragstart', (e) => { from = Number(e.target.dataset.index); e.dataTransfer.effectAllowed = 'move'; });
    list.addEventListener('dragover', (e) => { if (from >= 0) e.preventDefault(); });
    list.addEventListener('drop', (e) => {
      const li = e.target.closest('li');
      if (from < 0 || !li) return;
      e.preventDefault();
      e.stopPropagation();
      moveQuestion(from, Number(li.dataset.index));
      from = -1;
    });
    // Files dropped anywhere open a quiz; onto the question's form they become its media.
    document.addEventListener('dragover', (e) => { if (e.dataTransfer.types.includes('Files')) e.preventDefault(); });
    document.addEventListener('drop', (e) => {
      if (!e.dataTransfer.files.length) return;
      e.preventDefault();
      openDropped(e.dataTransfer, e.target.closest('#question') !== null);
    });
  }

  async function openDropped(transfer, ontoQuestion) {
    const files = Array.from(transfer.files);
    if (ontoQuestion && files.every((f) => !/\.(toml|exe|zip|html?)$/i.test(f.name))) {
      for (const f of files) await putMedia(state.selected, mediaFieldFor(f), f);
      return;
    }
    // A dropped folder: its files, walked through the entries API.
    const entries = Array.from(transfer.items || []).map((it) => it.webkitGetAsEntry && it.webkitGetAsEntry()).filter(Boolean);
    if (entries.some((en) => en.isDirectory)) {
      const collected = [];
      const walk = (entry, prefix) => new Promise((resolve) => {
        if (entry.isFile) {
          entry.file((f) => { collected.push(new File([f], prefix + f.name)); resolve(); }, () => resolve());
          return;
        }
        const reader = entry.createReader();
        const all = [];
        const more = () => reader.readEntries(async (batch) => {
          if (!batch.length) { for (const c of all) await walk(c, prefix + entry.name + '/'); resolve(); return; }
          all.push(...batch);
          more();
        }, () => resolve());
        more();
      });
      for (const en of entries) await walk(en, '');
      return openFiles(collected.map((f) => Object.defineProperty(f, 'webkitRelativePath', { value: f.name })));
    }
    openFiles(files);
  }

  function wire() {
    $('nouveau').addEventListener('click', () => { if (confirmReplace()) replaceWork(newModel(), []); });
    $('ouvrir-dossier-bouton').addEventListener('click', () => $('ouvrir-dossier').click());
    $('ouvrir-fichier-bouton').addEventListener('click', () => $('ouvrir-fichier').click());
    for (const id of ['ouvrir-dossier', 'ouvrir-fichier']) {
      $(id).addEventListener('change', async (e) => { await openFiles(e.target.files); e.target.value = ''; });
    }
    $('annuler').addEventListener('click', () => restore(history.undo, history.redo));
    $('retablir').addEventListener('click', () => restore(history.redo, history.undo));
    $('q-ajouter').addEventListener('click', () => addQuestion(false));
    $('q-dupliquer').addEventListener('click', () => addQuestion(true));
    $('q-supprimer').addEventListener('click', deleteQuestion);
    $('q-monter').addEventListener('click', () => moveQuestion(state.selected, state.selected - 1));
    $('q-descendre').addEventListener('click', () => moveQuestion(state.selected, state.selected + 1));
    $('code-ajouter').addEventListener('click', () => change(() => state.model.codes.push('')));
    $('code-retirer').addEventListener('click', () => change(() => state.model.codes.pop()));
    $('export-exe').addEventListener('click', () => exportQuiz(0));
    $('export-html').addEventListener('click', () => exportQuiz(1));
    $('export-zip').addEventListener('click', () => exportQuiz(2));
    $('apercu-bouton').addEventListener('click', togglePreview);
    document.addEventListener('keydown', onGlobalKey);
    wireDragging();
  }

  async function start() {
    core = await createTamzoStudio();
    wire();
    await StudioStore.open();
    let kept = null;
    try { kept = await StudioStore.load(); } catch (e) { kept = null; }
    clearQuizFolder();
    if (kept && kept.model && Array.isArray(kept.model.question) && kept.model.question.length) {
      for (const [path, bytes] of kept.media) {
        const safe = folderPath(path);
        if (safe) { media.set(safe, bytes); writeQuizFile(safe, bytes); }
      }
      state = { model: kept.model, selected: Math.min(kept.selected | 0, kept.model.question.length - 1) };
      renderAll();
      updateButtons();
      runCheck();
      setStatus('Travail en cours retrouvé.');
    } else {
      state = { model: newModel(), selected: 0 };
      renderAll();
      updateButtons();
      runCheck();
      setStatus('Prêt : nouveau quiz.');
    }
    document.body.dataset.readyMs = Math.round(performance.now());
    document.body.dataset.ready = 'true';
    // The tests and the benchmark reach the exports through this.
    window.tamzoStudio = { exportBytes, get model() { return state.model; } };
  }

  start().catch((e) => setStatus('Démarrage impossible : ' + e.message));
})();
