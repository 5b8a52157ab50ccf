# SPDX-License-Identifier: GPL-2.0-or-later
# Bash completion for the Tidewicker programs.
#
# Installed once for every program, under the program's name, in
# share/bash-completion/completions/, where bash-completion finds it the
# first time the program's name is completed.  The options are read from the
# program's own --help, so that they stay true as options come and go:
#   --name               completes to the option names;
#   --name a|b|c         completes the value to the lower-case words listed
#                        (an upper-case word such as YYYY is a placeholder);
#   --name FILE          completes the value to file names;
#   any other value      completes to nothing.
# Both "--name value" and "--name=value" are understood.

# The options of PROGRAM's --help, one line each: "NAMES VALUE", where NAMES
# are the option's names joined by commas and VALUE is the form of its value
# ("-" when it takes none).
_tidewicker_help_options() {
  local line names value
  while IFS= read -r line; do
    # An option line: two spaces, the names, an optional value, then two
    # spaces or the end of the line.
    [[ $line =~ ^\ +(--?[A-Za-z0-9][-A-Za-z0-9,]*)(\ ([^ ]+))?(\ \ |$) ]] || continue
    names=${BASH_REMATCH[1]}
    value=${BASH_REMATCH[3]:--}
    printf '%s %s\n' "$names" "$value"
  done < <("$1" --help 2>/dev/null)
}

_tidewicker_complete() {
  local program=${COMP_WORDS[0]}
  # A program typed as ~/bin/NAME: the word keeps its tilde.
  # shellcheck disable=SC2088
  [[ $program == "~/"* ]] && program=$HOME/${program#"~/"}
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  # "--name=value": bash splits the word at the "=".
  if [[ $cur == "=" ]]; then
    cur=
  elif [[ $prev == "=" ]] && ((COMP_CWORD > 1)); then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi
  COMPREPLY=()

  local -a all=() split=() choices=()
  local -A form_of=()
  local names form name
  while read -r names form; do
    IFS=, read -ra split <<<"$names"
    for name in "${split[@]}"; do
      all+=("$name")
      form_of[$name]=$form
    done
  done < <(_tidewicker_help_options "$program")

  form=
  [[ -n $prev ]] && form=${form_of[$prev]-}
  if [[ -n $form && $form != - ]]; then
    # The value of the option before.
    if [[ $form == *FILE* ]]; then
      compopt -o filenames 2>/dev/null || true
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    elif [[ $form == *"|"* ]]; then
      IFS='|' read -ra split <<<"$form"
      for name in "${split[@]}"; do
        [[ $name =~ ^[a-z0-9]+$ ]] && choices+=("$name")
      done
      mapfile -t COMPREPLY < <(compgen -W "${choices[*]}" -- "$cur")
    fi
    return 0
  fi
  if [[ -z $cur || $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "${all[*]}" -- "$cur")
  fi
  return 0
}

complete -F _tidewicker_complete tidewicker tidewicker-chart tidewicker-report tidewicker-serve
