// The work in progress, kept in the browser's IndexedDB as it is typed: the model under
// "modele", each media file under "media:" and its path (written once, when it is added).
// A reload or a crash finds it there again.
const StudioStore = (() => {
  'use strict';
  const DB_NAME = 'tamzo-studio';
  const STORE = 'travail';
  const MEDIA_PREFIX = 'media:';
  let db = null;

  function request(r) {
    return new Promise((resolve, reject) => {
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
  }

  function done(tx) {
    return new Promise((resolve, reject) => {
      tx.oncomplete = () => resolve();
      tx.onerror = tx.onabort = () => reject(tx.error);
    });
  }

  async function open() {
    if (!('indexedDB' in self)) return false;
    const r = indexedDB.open(DB_NAME, 1);
    r.onupgradeneeded = () => r.result.createObjectStore(STORE);
    try { db = await request(r); } catch (e) { db = null; }
    return db !== null;
  }

  // { model, selected, media: Map(path -> Uint8Array) }, or null when nothing was kept.
  async function load() {
    if (!db) return null;
    const tx = db.transaction(STORE, 'readonly');
    const store = tx.objectStore(STORE);
    const [keys, values] = await Promise.all([request(store.getAllKeys()), request(store.getAll())]);
    let work = null;
    const media = new Map();
    keys.forEach((key, i) => {
      if (key === 'modele') work = values[i];
      else if (typeof key === 'string' && key.startsWith(MEDIA_PREFIX)) media.set(key.slice(MEDIA_PREFIX.length), values[i]);
    });
    return work ? { model: work.model, selected: work.selected, media } : null;
  }

  async function saveModel(model, selected) {
    if (!db) return;
    const tx = db.transaction(STORE, 'readwrite');
    tx.objectStore(STORE).put({ model, selected }, 'modele');
    await done(tx);
  }

  async function saveMedia(path, bytes) {
    if (!db) return;
    const tx = db.transaction(STORE, 'readwrite');
    tx.objectStore(STORE).put(bytes, MEDIA_PREFIX + path);
    await done(tx);
  }

  // Replaces everything kept with a new quiz (asked for by the author before).
  async function replaceAll(model, selected, media) {
    if (!db) return;
    const tx = db.transaction(STORE, 'readwrite');
    const store = tx.objectStore(STORE);
    store.clear();
    store.put({ model, selected }, 'modele');
    for (const [path, bytes] of media) store.put(bytes, MEDIA_PREFIX + path);
    await done(tx);
  }

  return { open, load, saveModel, saveMedia, replaceAll };
})();
