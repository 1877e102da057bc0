// The quiz editor in a real browser: Debian's chromium, headless, driven by playwright-core
// like a person (typing, clicking, choosing files). The editor is written by tamzo-pack studio
// with the build's player; what it exports must be byte for byte what tamzo-pack writes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const require = createRequire(import.meta.url);
const fflate = require('fflate');
const AXE = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

const READY_TIMEOUT = 10000;
const WAIT = 30000;  // bounded waits: generous for a loaded machine
const SAMPLES = ['texte', 'images', 'audio', 'video'];

function need(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (scripts/test.sh sets it)`);
  return value;
}

const scratch = mkdtempSync(path.join(tmpdir(), 'tamzo-studio-'));
const shots = process.env.TAMZO_SCREENSHOTS || path.join(scratch, 'screenshots');
mkdirSync(shots, { recursive: true });
const pack = (...args) => execFileSync(need('TAMZO_PACK'), args, { stdio: ['ignore', 'ignore', 'pipe'] });
const samplePath = (...p) => path.join(need('TAMZO_SAMPLES'), ...p);
const studioFile = path.join(scratch, 'tamzo-studio.html');

let browser;
before(async () => {
  pack('studio', '-o', studioFile, '--player', need('TAMZO_PLAYER'));
  browser = await chromium.launch({ executablePath: process.env.TAMZO_CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] });
});
after(async () => { await browser?.close(); });

// The editor in a fresh context (its own IndexedDB), every dialog accepted, every request noted.
async function open(context) {
  context ||= await browser.newContext({ viewport: { width: 1400, height: 1000 }, acceptDownloads: true });
  const page = await context.newPage();
  const requests = [];
  const errors = [];
  page.on('request', (r) => requests.push(r.url()));
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('dialog', (d) => d.accept());
  await page.goto(pathToFileURL(studioFile).href);
  await page.waitForSelector('body[data-ready="true"]', { timeout: READY_TIMEOUT });
  return { page, context, requests, errors };
}

// Waits until the last edit is kept in IndexedDB and checked.
async function settled(page) {
  await page.waitForFunction(() => {
    const d = document.body.dataset;
    return (d.revision || '0') === (d.saved || '0') && (d.revision || '0') === (d.checked || '0');
  }, null, { timeout: WAIT });
}

async function exported(page, button) {
  await settled(page);
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: WAIT }), page.click(button)]);
  return readFileSync(await download.path());
}

const model = (page) => page.evaluate(() => JSON.parse(JSON.stringify(window.tamzoStudio.model)));

function filesOf(folder, prefix = '') {
  const files = {};
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    const p = path.join(folder, entry.name);
    if (entry.isDirectory()) Object.assign(files, filesOf(p, prefix + entry.name + '/'));
    else files[prefix + entry.name] = readFileSync(p);
  }
  return files;
}

function assertSameFiles(actual, expected, what) {
  assert.deepEqual(Object.keys(actual).sort(), Object.keys(expected).sort(), what);
  for (const name of Object.keys(expected)) assert.ok(Buffer.from(actual[name]).equals(expected[name]), `${what}: ${name}`);
}

// What tamzo-pack writes for a sample: its executable, its page and its unpacked folder.
const references = new Map();
function referenceOf(name) {
  if (!references.has(name)) references.set(name, writeReference(name));
  return references.get(name);
}

function writeReference(name) {
  const dir = path.join(scratch, 'ref-' + name);
  mkdirSync(dir, { recursive: true });
  const toml = samplePath(name, 'quiz.toml');
  pack('build', toml, '-o', path.join(dir, 'quiz.exe'), '--player', need('TAMZO_PLAYER'));
  pack('html', toml, '-o', path.join(dir, 'quiz.html'));
  pack('unpack', path.join(dir, 'quiz.exe'), '-o', path.join(dir, 'dossier'));
  return {
    exe: readFileSync(path.join(dir, 'quiz.exe')),
    html: readFileSync(path.join(dir, 'quiz.html')),
    folder: filesOf(path.join(dir, 'dossier')),
  };
}

async function assertExportsMatch(page, ref, what) {
  assert.ok((await exported(page, '#export-exe')).equals(ref.exe), `${what}: executable`);
  assert.ok((await exported(page, '#export-html')).equals(ref.html), `${what}: page`);
  assertSameFiles(fflate.unzipSync(new Uint8Array(await exported(page, '#export-zip'))), ref.folder, `${what}: folder`);
}

// Every file of a sample's folder, as a folder chosen in the browser gives them.
function folderFiles(name) {
  const root = samplePath(name);
  return Object.entries(filesOf(root)).map(([p, buffer]) => ({ name: p.split('/').pop(), mimeType: 'application/octet-stream', buffer, p }));
}

async function openFolder(page, name) {
  // A folder input hands over relative paths; playwright sets them from a real directory.
  await page.setInputFiles('#ouvrir-dossier', samplePath(name));
  await page.waitForFunction((n) => document.getElementById('etat').textContent.startsWith('Quiz ouvert'), name, { timeout: WAIT });
  await settled(page);
}

test('the sample picture quiz typed into a new quiz exports the executable, page and folder tamzo-pack writes', async () => {
  const ref = referenceOf('images');
  // The values to type, read from the sample by the editor itself in another context.
  const reader = await open();
  await openFolder(reader.page, 'images');
  const wanted = await model(reader.page);
  await reader.context.close();

  const { page, context, requests, errors } = await open();
  for (const key of ['titre', 'auteur', 'explications', 'legende_reponse1', 'legende_reponse2', 'lien', 'pied_de_page']) {
    await page.fill(`#f-quiz-${key}`, wanted[key]);
  }
  await page.selectOption('#f-quiz-genre', wanted.genre);
  await page.selectOption('#f-quiz-mode_reponse', String(wanted.mode_reponse));
  await page.fill('#f-quiz-couleur_fond', wanted.couleur_fond.toLowerCase());
  for (let i = 0; i < wanted.codes.length; ++i) {
    await page.click('#code-ajouter');
    await page.fill(`#f-quiz-codes\\[${i + 1}\\]`, wanted.codes[i]);
  }
  for (const [i, q] of wanted.question.entries()) {
    if (i > 0) await page.click('#q-ajouter');
    await page.fill('#f-q-reponse', q.reponses[0]);
    await page.fill('#f-q-indice', q.indice);
    await page.fill('#f-q-texte2', q.texte2);
    await page.setInputFiles('#f-q-image', samplePath('images', q.image));
    await page.waitForSelector(`#f-q-image ~ button:not([disabled])`);
    await page.setInputFiles('#f-q-image_reponse', samplePath('images', q.image_reponse));
    await page.waitForSelector(`#f-q-image_reponse ~ button:not([disabled])`);
  }
  await settled(page);
  await page.screenshot({ path: path.join(shots, 'studio-images.png') });
  await assertExportsMatch(page, ref, 'typed picture quiz');
  // The build's own images.exe, which tests/e2e/pictures_e2e_test.cpp plays under Wine (its
  // pictures and its grading), is that same file.
  assert.ok(ref.exe.equals(readFileSync(path.join(need('TAMZO_SAMPLE_EXES'), 'images.exe'))), 'the sample executable played under Wine');
  assert.deepEqual(errors, []);
  assert.deepEqual(requests.filter((u) => !/^(file|data|blob):/.test(u)), [], 'requests that left the editor');
  await context.close();
});

test('every sample opened from its folder, its executable, its page and its .zip exports the same bytes again', async () => {
  for (const name of SAMPLES) {
    const ref = referenceOf(name);
    const zip = path.join(scratch, name + '.zip');
    writeFileSync(zip, fflate.zipSync(Object.fromEntries(Object.entries(ref.folder).map(([p, b]) => [`${name}/${p}`, new Uint8Array(b)]))));
    const sources = [
      ['folder', (page) => openFolder(page, name)],
      ['executable', async (page) => {
        await page.setInputFiles('#ouvrir-fichier', path.join(need('TAMZO_SAMPLE_EXES'), name + '.exe'));
        await page.waitForFunction(() => document.getElementById('etat').textContent.startsWith('Quiz ouvert'), null, { timeout: WAIT });
      }],
      ['page', async (page) => {
        await page.setInputFiles('#ouvrir-fichier', path.join(scratch, 'ref-' + name, 'quiz.html'));
        await page.waitForFunction(() => document.getElementById('etat').textContent.startsWith('Quiz ouvert'), null, { timeout: WAIT });
      }],
      ['zip', async (page) => {
        await page.setInputFiles('#ouvrir-fichier', zip);
        await page.waitForFunction(() => document.getElementById('etat').textContent.startsWith('Quiz ouvert'), null, { timeout: WAIT });
      }],
    ];
    for (const [how, openIt] of sources) {
      const { page, context, errors } = await open();
      await openIt(page);
      await assertExportsMatch(page, ref, `${name} from its ${how}`);
      assert.deepEqual(errors, [], `${name} from its ${how}`);
      await context.close();
    }
  }
});

test('a reload in the middle of editing loses nothing, media included', async () => {
  const { page, context } = await open();
  await page.selectOption('#f-quiz-genre', 'images');
  await page.fill('#f-quiz-titre', 'Mon quiz à moi');
  await page.fill('#f-q-reponse', 'France');
  await page.setInputFiles('#f-q-image', samplePath('images', 'pictures', 'q1_france.jpg'));
  await page.click('#q-ajouter');
  await page.fill('#f-q-reponse', 'Itali');  // mid-word
  await settled(page);
  const before = await model(page);
  const exe = await exported(page, '#export-exe');
  await page.reload();
  await page.waitForSelector('body[data-ready="true"]', { timeout: READY_TIMEOUT });
  assert.deepEqual(await model(page), before);
  assert.equal(await page.inputValue('#f-q-reponse'), 'Itali');
  assert.ok((await exported(page, '#export-exe')).equals(exe), 'the media came back too');
  await context.close();
});

test('checks as you type: the messages of tamzo-pack check, beside their fields', async () => {
  const { page, context } = await open();
  await page.fill('#f-q-reponse', 'caf\u00e9 \u2192 th\u00e9');  // an arrow has no Windows-1252 byte
  await settled(page);
  assert.match(await page.textContent('#msg-q-reponse'), /Erreur : .*U\+2192/);
  await page.fill('#f-q-reponse', 'caf\u00e9');
  await settled(page);
  assert.equal(await page.textContent('#msg-q-reponse'), '');
  await page.fill('#f-quiz-lien', 'x'.repeat(30));
  await settled(page);
  assert.match(await page.textContent('#msg-quiz-lien'), /Erreur/);
  await context.close();
});

test('keyboard only: questions added, moved, duplicated, deleted and edits undone', async () => {
  const { page, context } = await open();
  await page.focus('#f-q-reponse');
  await page.keyboard.type('un');
  await page.focus('#liste');
  await page.keyboard.press('Insert');
  await page.keyboard.press('Enter');  // into the new question's first field
  await page.keyboard.press('Tab');
  await page.keyboard.type('deux');
  await page.focus('#liste');
  await page.keyboard.press('Control+d');
  await page.keyboard.press('Alt+ArrowUp');
  await page.keyboard.press('Alt+ArrowUp');
  await settled(page);
  assert.deepEqual((await model(page)).question.map((q) => q.reponses[0]), ['deux', 'un', 'deux']);
  await page.keyboard.press('Delete');
  await settled(page);
  assert.deepEqual((await model(page)).question.map((q) => q.reponses[0]), ['un', 'deux']);
  await page.keyboard.press('Control+z');
  await settled(page);
  assert.deepEqual((await model(page)).question.map((q) => q.reponses[0]), ['deux', 'un', 'deux']);
  await page.keyboard.press('Control+y');
  await settled(page);
  assert.deepEqual((await model(page)).question.map((q) => q.reponses[0]), ['un', 'deux']);
  await context.close();
});

test('hostile files give a message and keep the work: a zip bomb, paths out of the folder, a broken program', async () => {
  const { page, context, errors } = await open();
  await page.fill('#f-quiz-titre', 'Gardé');
  await settled(page);
  // A zip that says its one file inflates to 768 MB (its headers patched): refused before
  // anything is inflated.
  const bomb = path.join(scratch, 'bombe.zip');
  const zipped = Buffer.from(fflate.zipSync({ 'quiz.toml': new Uint8Array(1 << 20) }, { level: 9 }));
  zipped.writeUInt32LE(768 << 20, 22);
  zipped.writeUInt32LE(768 << 20, zipped.indexOf(Buffer.from([0x50, 0x4b, 1, 2])) + 24);
  writeFileSync(bomb, zipped);
  const escape = path.join(scratch, 'evasion.zip');
  writeFileSync(escape, fflate.zipSync({ '../quiz.toml': new TextEncoder().encode('titre = "x"\n') }));
  const broken = path.join(scratch, 'casse.exe');
  writeFileSync(broken, Buffer.concat([Buffer.from('MZ'), Buffer.alloc(5000, 0xff)]));
  const badPage = path.join(scratch, 'abimee.html');
  writeFileSync(badPage, '<!DOCTYPE html><script type="application/json" id="tamzo-package">{"link":"@@"}</script>' +
    '<script type="application/json" id="tamzo-media">{}</script>');
  for (const [file, said] of [[bomb, /trop grand/], [escape, /Chemins refusés/], [broken, /programme ne s.ouvre pas/],
    [badPage, /page ne s.ouvre pas : page de quiz abim/]]) {
    await page.setInputFiles('#ouvrir-fichier', file);
    await page.waitForFunction((re) => new RegExp(re).test(document.getElementById('etat').textContent), said.source, { timeout: WAIT })
      .catch(async (e) => { throw new Error(`${file}: ${await page.textContent('#etat')}: ${e.message}`); });
    assert.equal((await model(page)).titre, 'Gardé', file);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test('axe-core finds no serious or critical violation in the editor, new or with a quiz open, wide or narrow', async () => {
  for (const viewport of [{ width: 1400, height: 1000 }, { width: 760, height: 1000 }]) {
    const { page, context } = await open(await browser.newContext({ viewport }));
    await page.addScriptTag({ content: AXE });
    const serious = async (when) => {
      const results = await page.evaluate(() => window.axe.run(document));
      const bad = results.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
      assert.deepEqual(bad.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), [], `${when}, ${viewport.width} px`);
    };
    await serious('new quiz');
    await openFolder(page, 'images');
    await page.fill('#f-q-reponse', 'France\u2019');  // a message beside the field
    await settled(page);
    await serious('picture quiz open');
    if (viewport.width < 1000) await page.screenshot({ path: path.join(shots, 'studio-narrow.png'), fullPage: false });
    await context.close();
  }
});

test('the preview plays the quiz with its own page and follows the edits', async () => {
  const { page, context, errors } = await open();
  await page.fill('#f-quiz-titre', 'Capitales');
  await page.fill('#f-q-enonce', 'Capitale de la France ?');
  await page.fill('#f-q-reponse', 'Paris');
  await settled(page);
  await page.click('#apercu-bouton');
  const played = async (typed) => {
    const frame = page.frameLocator('#apercu-cadre');
    await frame.locator('body[data-ready="1"]').waitFor({ timeout: WAIT });
    await frame.locator('#answer-1').fill(typed);
    await frame.locator('#answer-1').press('Enter');
    return frame.locator('#feedback-1').textContent();
  };
  assert.equal(await played('paris'), 'BRAVO');
  await page.screenshot({ path: path.join(shots, 'studio-apercu.png') });
  const before = await page.getAttribute('#apercu-cadre', 'src');
  await page.fill('#f-q-reponse', 'Lyon');
  await settled(page);
  await page.waitForFunction((src) => document.getElementById('apercu-cadre').getAttribute('src') !== src, before, { timeout: WAIT });
  assert.equal(await played('paris'), 'FAUX');
  assert.deepEqual(errors, []);
  await context.close();
});

test('pictures and clips dropped onto the question go to its fields', async () => {
  const { page, context } = await open();
  await page.selectOption('#f-quiz-genre', 'images');
  const drop = (files) => page.evaluate((list) => {
    const transfer = new DataTransfer();
    for (const [name, type, b64] of list) transfer.items.add(new File([Uint8Array.from(atob(b64), (c) => c.charCodeAt(0))], name, { type }));
    document.getElementById('champs-question').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, files);
  const picture = readFileSync(samplePath('images', 'pictures', 'q1_france.jpg')).toString('base64');
  const answerPicture = readFileSync(samplePath('images', 'pictures', 'r1_france.jpg')).toString('base64');
  await drop([['drapeau.jpg', 'image/jpeg', picture]]);
  await page.waitForFunction(() => window.tamzoStudio.model.question[0].image !== '', null, { timeout: WAIT });
  await drop([['drapeau.jpg', 'image/jpeg', answerPicture]]);  // the same name: a name of its own
  await page.waitForFunction(() => window.tamzoStudio.model.question[0].image_reponse !== '', null, { timeout: WAIT });
  await drop([['son.wav', 'audio/wav', readFileSync(samplePath('audio', 'clips', 'q1_bonjour.wav')).toString('base64')]]);
  await page.waitForFunction(() => window.tamzoStudio.model.question[0].clip !== '', null, { timeout: WAIT });
  const q = (await model(page)).question[0];
  assert.deepEqual([q.image, q.image_reponse, q.clip], ['medias/drapeau.jpg', 'medias/drapeau_2.jpg', 'medias/son.wav']);
  assert.equal(await page.locator('#champs-question img.vignette').count(), 2);
  await context.close();
});

test('with the mouse: questions added, duplicated, dragged to their place, moved, deleted; 96 at most', async () => {
  const { page, context } = await open();
  const answers = async () => (await model(page)).question.map((q) => q.reponses[0]);
  await page.fill('#f-q-reponse', 'a');
  await page.click('#q-ajouter');
  await page.fill('#f-q-reponse', 'b');
  await page.click('#q-dupliquer');
  await page.fill('#f-q-reponse', 'c');
  await settled(page);
  assert.deepEqual(await answers(), ['a', 'b', 'c']);
  await page.dragAndDrop('#question-3', '#question-1');
  await settled(page);
  assert.deepEqual(await answers(), ['c', 'a', 'b']);
  await page.click('#question-2');
  await page.click('#q-descendre');
  await page.click('#q-supprimer');
  await settled(page);
  assert.deepEqual(await answers(), ['c', 'b']);
  for (let n = 2; n < 96; ++n) await page.click('#q-dupliquer');
  await settled(page);
  assert.equal((await model(page)).question.length, 96);
  assert.ok(await page.isDisabled('#q-ajouter'));
  assert.ok(await page.isDisabled('#q-dupliquer'));
  await context.close();
});
