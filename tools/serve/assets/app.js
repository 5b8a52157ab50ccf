// SPDX-License-Identifier: GPL-2.0-or-later
// Tidewicker's page: the place search offers places as one types (from
// /api/search).  Everything else works without this script.
'use strict';
(() => {
  const input = document.getElementById('q');
  const list = document.getElementById('suggestions');
  if (!input || !list || !window.fetch) return;
  const form = input.form;
  const date = form.querySelector('input[name="date"]');
  const kinds = { tide_station: 'tide station', town: 'town', special_place: 'your place' };
  const MOST_SHOWN = 12;
  let timer = 0;
  let asked = '';
  let active = -1;
  let pending = null;

  const close = () => {
    list.hidden = true;
    list.replaceChildren();
    active = -1;
    input.setAttribute('aria-expanded', 'false');
    input.removeAttribute('aria-activedescendant');
  };

  const show = (places) => {
    list.replaceChildren();
    places.slice(0, MOST_SHOWN).forEach((place, index) => {
      const item = document.createElement('li');
      item.id = 'suggestion-' + index;
      item.setAttribute('role', 'option');
      const link = document.createElement('a');
      const query = new URLSearchParams({ select: place.select });
      if (date && date.value) query.set('date', date.value);
      link.href = '/?' + query.toString();
      const name = document.createElement('span');
      name.textContent = place.name;
      const kind = document.createElement('span');
      kind.className = 'kind';
      kind.textContent = (kinds[place.kind] || place.kind) + ' \u00b7 ' + place.area;
      link.append(name, kind);
      item.append(link);
      list.append(item);
    });
    active = -1;
    list.hidden = list.children.length === 0;
    input.setAttribute('aria-expanded', String(!list.hidden));
  };

  const ask = async () => {
    const text = input.value.trim();
    if (text === asked) return;
    asked = text;
    if (text.length < 2) {
      close();
      return;
    }
    if (pending) pending.abort();
    pending = new AbortController();
    try {
      const response = await fetch('/api/search?q=' + encodeURIComponent(text), { signal: pending.signal });
      const answer = response.ok ? await response.json() : null;
      if (!answer) close();
      else if (answer.search === input.value.trim()) show(answer.places);
    } catch (error) {
      if (error.name !== 'AbortError') close();
    }
  };

  const highlight = (index) => {
    const items = list.children;
    if (active >= 0 && items[active]) items[active].classList.remove('active');
    active = index;
    items[active].classList.add('active');
    items[active].scrollIntoView({ block: 'nearest' });
    input.setAttribute('aria-activedescendant', items[active].id);
  };

  input.setAttribute('role', 'combobox');
  input.setAttribute('aria-expanded', 'false');
  input.addEventListener('input', () => {
    clearTimeout(timer);
    timer = setTimeout(ask, 150);
  });
  input.addEventListener('keydown', (event) => {
    const count = list.children.length;
    if (list.hidden || count === 0) return;
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      const step = event.key === 'ArrowDown' ? 1 : count - 1;
      highlight(active < 0 ? (step === 1 ? 0 : count - 1) : (active + step) % count);
    } else if (event.key === 'Enter' && active >= 0) {
      event.preventDefault();
      window.location.assign(list.children[active].querySelector('a').href);
    } else if (event.key === 'Escape') {
      close();
    }
  });
  document.addEventListener('click', (event) => {
    if (!form.contains(event.target)) close();
  });
})();
