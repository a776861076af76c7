# SPDX-License-Identifier: GPL-3.0-or-later
# Completes a command line in an interactive zsh, as a person pressing Tab
# does, and writes the candidates the completion offered to a file.
#   zsh -f zsh-complete.zsh COMPLETIONS_FOLDER OUTPUT_FILE "words typed so far"
zmodload zsh/zpty
zpty shell zsh -f -i
zpty -w shell "PS1='' PS2='' RPS1=''"
zpty -w shell "fpath=(${(q)1} \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w shell "offered=${(q)2}; compprefuncs=(record_offers)"
# compadd is wrapped only for the one completion: each candidate it adds
# is written down, then added as usual.
zpty -w shell 'record_offers() { compadd() { local -a added; builtin compadd -O added "$@"; (( $#added )) && print -rl -- $added >> $offered; builtin compadd "$@" } }'
zpty -w shell "bindkey '^I' complete-word"
zpty -w -n shell "$3"$'\t'
# Until the completion has offered something, and a moment for the rest.
for attempt in {1..200}; do
  [[ -s $2 ]] && break
  sleep 0.05
done
sleep 0.2
zpty -d shell
